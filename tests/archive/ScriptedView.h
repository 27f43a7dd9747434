#pragma once
// An ArchiveView for tests: it records every call in order, answers questions and dialogs from
// a script (an unscripted one fails the test, as does a scripted answer left unused), and holds
// a fake editor, name field, HTML view and file list.

#include "archive/ArchiveView.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quelltruhe {

struct ListRow {
    std::string name;
    bool isFile = true;
};

class ScriptedView : public ArchiveView {
  public:
    ~ScriptedView() override;

    // The script, consumed in order. A question is answered whichever of the three kinds asks
    // it; the calls record which one did.
    // `meanwhile` runs while the question is open, as another program would.
    void expectQuestion(const std::string& text, bool yes, std::function<void()> meanwhile = {});
    void expectQuestion(const std::string& text, Answer answer);
    void answerSaveDialog(const std::string& path);
    // One file for the open dialog, or a cancel for "".
    void answerOpenDialog(const std::string& path);
    void answerOpenDialog(const std::vector<std::string>& paths);
    // The text the name prompt returns, "" for a cancel.
    void answerName(const std::string& text);

    // The fake widgets, for setting up and for looking at afterwards.
    std::string editor;
    bool editorFocused = false;
    // The part of `editor` that a cut removes: position from 0 and length.
    std::size_t selectionStart = 0;
    std::size_t selectionLength = 0;
    std::string name;
    std::string html;
    std::string folder = "Archiv/";
    std::vector<ListRow> rows = {{"..", false}};
    int selected = -1;
    // What editorTextFitsEncoding() answers; convertEditorToUtf8() makes it true.
    bool editorFits = true;
    // The path of the last watchOpenFile call.
    std::string watched;

    // Every call as text, such as `setNameField("a.pb")`; showHtml shows "" or `page`, the
    // page itself is in `html`, as is the page showSourcePage stands for.
    const std::vector<std::string>& calls() const { return m_calls; }
    // The calls that change the view or ask the user, without the plain reads and the open
    // file's watch, which is bookkeeping (see `watched`).
    std::vector<std::string> effects() const;
    void forgetCalls() { m_calls.clear(); }

    void setEditorText(std::string text) override;
    std::string editorText() override;
    void setNameField(const std::string& text) override;
    std::string nameField() override;
    void showHtml(const std::string& page) override;
    void showSourcePage(const std::string& path, const Vocabulary& vocabulary) override;
    std::string listFolder() override;
    // Lists the real "Archiv/" as the window does: "..", the sub-folders, then the files
    // matching "*.pb" and then "*.pbi" in any letter case, each group sorted by name.
    void showArchiveInList() override;
    int selectedIndex() override;
    bool isSelectedFile(int index) override;
    std::string itemName(int index) override;
    int itemCount() override;
    void markSelected(int index) override;
    bool editorHasFocus() override;
    void cutEditorSelection() override;
    void selectAllEditorText() override;
    bool askYesNo(const std::string& text) override;
    void showNotice(const std::string& text) override;
    std::string pickSaveFile(const std::string& title, const std::string& startFolder,
                             const std::string& filter) override;
    std::vector<std::string> pickOpenFiles(const std::string& title,
                                           const std::string& filter) override;
    std::string askName(const std::string& title, const std::string& label,
                        const std::string& initial) override;
    Answer askYesNoCancel(const std::string& text) override;
    bool askYesNoDefaultNo(const std::string& text) override;
    bool editorTextFitsEncoding() override;
    void convertEditorToUtf8() override;
    void watchOpenFile(const std::string& path) override;
    void runMeanwhile(const std::string& text, const std::function<void()>& work) override;

  private:
    struct Question {
        std::string text;
        Answer answer;
        std::function<void()> meanwhile;
    };

    Answer nextAnswer(const std::string& call, const std::string& text);

    void record(const std::string& call) { m_calls.push_back(call); }
    std::string nextDialogAnswer(std::deque<std::string>& answers, const std::string& call);

    std::vector<std::string> m_calls;
    std::deque<Question> m_questions;
    std::deque<std::string> m_saveAnswers;
    std::deque<std::vector<std::string>> m_openManyAnswers;
    std::deque<std::string> m_nameAnswers;
};

} // namespace quelltruhe
