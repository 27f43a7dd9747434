/*
 * Plays the window's part in tests: an overridden call first writes itself into m_calls as text,
 * then reads or changes the public fake widgets or takes the next scripted answer. Questions, save
 * dialogs, open dialogs and name prompts wait in separate queues, so order is kept within a kind,
 * while the order between kinds shows only in the recorded calls. Answers must be queued before
 * the tested code asks for them. A missing answer is reported as a non-fatal failure and acts like
 * a cancel, so the tested code runs on, and the destructor reports whatever is left in the queues.
 */
#include "ScriptedView.h"

#include "WorkingFolder.h"
#include "highlight/SourcePage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

namespace quelltruhe {
namespace {

// The size check has to come first: with a text shorter than the ending, the iterator would start
// before the text. "A.PB" matches ".pb", and an empty ending matches every name.
bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// With `folders` set, `ending` is ignored. A folder that cannot be opened gives an empty list,
// because the error code overload does not throw.
std::vector<std::string> sortedNames(const std::string& folder, bool folders,
                                     const std::string& ending) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (folders ? entry.is_directory(error)
                    : !entry.is_directory(error) && endsWithIgnoringCase(name, ending))
            names.push_back(name);
    }
    // A directory is read in no particular order, so tests need the sort. It compares bytes, which
    // puts "B.pb" before "a.pb".
    std::sort(names.begin(), names.end());
    return names;
}

// The names include the opening parenthesis so that "editorText(" does not also match
// "editorTextFitsEncoding(". A new read that is not entered here turns up in effects().
bool isPlainRead(const std::string& call) {
    static const char* const READS[] = {
        "editorText(",    "nameField(",      "listFolder(",
        "selectedIndex(", "isSelectedFile(", "itemName(",
        "itemCount(",     "editorHasFocus(", "editorTextFitsEncoding(",
        "watchOpenFile("};
    return std::any_of(std::begin(READS), std::end(READS),
                       [&call](const char* read) { return call.starts_with(read); });
}

} // namespace

ScriptedView::~ScriptedView() {
    for (const Question& question : m_questions)
        ADD_FAILURE() << "scripted question never asked: " << quoted(question.text);
    for (const std::string& path : m_saveAnswers)
        ADD_FAILURE() << "save dialog never opened for the answer " << quoted(path);
    for (const std::vector<std::string>& paths : m_openManyAnswers)
        ADD_FAILURE() << "open dialog never opened for " << paths.size() << " files";
    for (const std::string& text : m_nameAnswers)
        ADD_FAILURE() << "name prompt never opened for the answer " << quoted(text);
}

void ScriptedView::expectQuestion(const std::string& text, bool yes,
                                  std::function<void()> meanwhile) {
    m_questions.push_back({text, yes ? Answer::Yes : Answer::No, std::move(meanwhile)});
}

void ScriptedView::expectQuestion(const std::string& text, Answer answer) {
    m_questions.push_back({text, answer, {}});
}

void ScriptedView::answerSaveDialog(const std::string& path) {
    m_saveAnswers.push_back(path);
}

void ScriptedView::answerOpenDialog(const std::string& path) {
    // A cancel still takes a place in the queue, as an empty list, so the dialog counts as
    // scripted.
    m_openManyAnswers.push_back(path.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{path});
}

void ScriptedView::answerOpenDialog(const std::vector<std::string>& paths) {
    m_openManyAnswers.push_back(paths);
}

void ScriptedView::answerName(const std::string& text) {
    m_nameAnswers.push_back(text);
}

std::vector<std::string> ScriptedView::effects() const {
    std::vector<std::string> effects;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(effects),
                 [](const std::string& call) { return !isPlainRead(call); });
    return effects;
}

void ScriptedView::setEditorText(std::string text) {
    // Recorded before the move, which leaves `text` without a dependable value.
    record("setEditorText(" + quoted(std::as_const(text)) + ")");
    editor = std::move(text);
    // Positions in the old text mean nothing in the new one.
    selectionStart = selectionLength = 0;
}

std::string ScriptedView::editorText() {
    record("editorText()");
    return editor;
}

void ScriptedView::setNameField(const std::string& text) {
    record("setNameField(" + quoted(text) + ")");
    name = text;
}

std::string ScriptedView::nameField() {
    record("nameField()");
    return name;
}

void ScriptedView::showHtml(const std::string& page) {
    // The whole page would make the recorded call unwieldy; only whether it is empty matters
    // there.
    record(page.empty() ? "showHtml(\"\")" : "showHtml(page)");
    html = page;
}

void ScriptedView::showSourcePage(const std::string& path, const Vocabulary& vocabulary) {
    record("showSourcePage(" + quoted(path) + ")");
    // Built at once: the page of the file as it is at the call.
    html = buildSourcePage(path, vocabulary);
}

std::string ScriptedView::listFolder() {
    record("listFolder()");
    return folder;
}

void ScriptedView::showArchiveInList() {
    record("showArchiveInList()");
    folder = "Archiv/";
    rows = {{"..", false}};
    for (const std::string& entry : sortedNames(folder, true, ""))
        rows.push_back({entry, false});
    // The two endings cannot list a file twice: "a.pbi" ends with ".pbi" but not with ".pb".
    for (const char* pattern : {".pb", ".pbi"}) {
        for (const std::string& entry : sortedNames(folder, false, pattern))
            rows.push_back({entry, true});
    }
    // The rows were built anew, so an old index could now point at another entry.
    selected = -1;
}

int ScriptedView::selectedIndex() {
    record("selectedIndex()");
    return selected;
}

bool ScriptedView::isSelectedFile(int index) {
    record("isSelectedFile(" + std::to_string(index) + ")");
    // With nothing selected, index -1 equals `selected`, and a test may set `selected` or `rows`
    // freely, so the range is checked before the row is read.
    return index == selected && index >= 0 && index < static_cast<int>(rows.size()) &&
           rows[static_cast<std::size_t>(index)].isFile;
}

std::string ScriptedView::itemName(int index) {
    record("itemName(" + std::to_string(index) + ")");
    if (index == -1)
        return "Name"; // the column title, as the window's list answers
    return index >= 0 && index < static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(index)].name
               : "";
}

int ScriptedView::itemCount() {
    record("itemCount()");
    return static_cast<int>(rows.size());
}

void ScriptedView::markSelected(int index) {
    record("markSelected(" + std::to_string(index) + ")");
    // An index outside the list clears the selection: with 3 rows, 2 is kept and 3 becomes -1.
    selected = index >= 0 && index < static_cast<int>(rows.size()) ? index : -1;
}

bool ScriptedView::editorHasFocus() {
    record("editorHasFocus()");
    return editorFocused;
}

void ScriptedView::cutEditorSelection() {
    record("cutEditorSelection()");
    // erase() throws when the position lies past the end, hence the min; it shortens a length that
    // is too large by itself. With "abc" and a start of 5 it erases from 3, which removes nothing.
    editor.erase(std::min(selectionStart, editor.size()), selectionLength);
    selectionLength = 0;
}

void ScriptedView::selectAllEditorText() {
    record("selectAllEditorText()");
    selectionStart = 0;
    selectionLength = editor.size();
}

ArchiveView::Answer ScriptedView::nextAnswer(const std::string& call, const std::string& text) {
    record(call + "(" + quoted(text) + ")");
    if (m_questions.empty()) {
        ADD_FAILURE() << "unscripted question: " << quoted(text);
        return Answer::Cancel;
    }
    // Copied, since pop_front() destroys the entry. It leaves the queue before `meanwhile` runs,
    // so a question asked from in there gets the next answer and not this one again.
    const Question question = m_questions.front();
    m_questions.pop_front();
    // A wrong text fails the test but still uses up this entry and returns its answer.
    EXPECT_EQ(text, question.text) << "a different question came than the script expected";
    if (question.meanwhile)
        question.meanwhile();
    return question.answer;
}

bool ScriptedView::askYesNo(const std::string& text) {
    const Answer answer = nextAnswer("askYesNo", text);
    EXPECT_NE(answer, Answer::Cancel) << "a yes/no question has no Cancel";
    // Anything but Yes counts as no, including the Cancel that an unscripted question yields.
    return answer == Answer::Yes;
}

ArchiveView::Answer ScriptedView::askYesNoCancel(const std::string& text) {
    return nextAnswer("askYesNoCancel", text);
}

bool ScriptedView::askYesNoDefaultNo(const std::string& text) {
    const Answer answer = nextAnswer("askYesNoDefaultNo", text);
    EXPECT_NE(answer, Answer::Cancel) << "a yes/no question has no Cancel";
    return answer == Answer::Yes;
}

bool ScriptedView::editorTextFitsEncoding() {
    record("editorTextFitsEncoding()");
    return editorFits;
}

void ScriptedView::convertEditorToUtf8() {
    record("convertEditorToUtf8()");
    // Only the flag changes; the text in `editor` stays as it is.
    editorFits = true;
}

void ScriptedView::watchOpenFile(const std::string& path) {
    record("watchOpenFile(" + quoted(path) + ")");
    watched = path;
}

void ScriptedView::runMeanwhile(const std::string& text, const std::function<void()>& work) {
    record("runMeanwhile(" + quoted(text) + ")");
    // Runs at once on the same thread, so calls made by `work` are recorded after this one and are
    // complete when it returns.
    work();
}

void ScriptedView::showNotice(const std::string& text) {
    record("showNotice(" + quoted(text) + ")");
}

// Serves the save dialog and the name prompt, each passing its own queue. The call is recorded
// even when no answer is left, and the "" returned then is the same as a scripted cancel.
std::string ScriptedView::nextDialogAnswer(std::deque<std::string>& answers,
                                           const std::string& call) {
    record(call);
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted dialog: " << call;
        return "";
    }
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedView::pickSaveFile(const std::string& title, const std::string& startFolder,
                                       const std::string& filter) {
    return nextDialogAnswer(m_saveAnswers, "pickSaveFile(" + quoted(title) + ", " +
                                               quoted(startFolder) + ", " + quoted(filter) + ")");
}

std::vector<std::string> ScriptedView::pickOpenFiles(const std::string& title,
                                                     const std::string& filter) {
    record("pickOpenFiles(" + quoted(title) + ", " + quoted(filter) + ")");
    if (m_openManyAnswers.empty()) {
        ADD_FAILURE() << "unscripted open dialog";
        // An empty list is also what a scripted cancel gives.
        return {};
    }
    std::vector<std::string> answer = m_openManyAnswers.front();
    m_openManyAnswers.pop_front();
    return answer;
}

std::string ScriptedView::askName(const std::string& title, const std::string& label,
                                  const std::string& initial) {
    return nextDialogAnswer(m_nameAnswers, "askName(" + quoted(title) + ", " + quoted(label) +
                                               ", " + quoted(initial) + ")");
}

} // namespace quelltruhe
