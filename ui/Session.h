#pragma once
// One run of the program, from the vocabulary to the last event: the window, its view for the
// open-file commands, the commands, the event queue and the input filter. Needs a QApplication.

#include "archive/OpenFileCommands.h"
#include "highlight/Vocabulary.h"
#include "ui/Dispatch.h"
#include "ui/EventQueue.h"
#include "ui/InputFilter.h"
#include "ui/MainWindow.h"
#include "ui/WidgetArchiveView.h"
#include "ui/share/ShareMenu.h"

namespace quelltruhe {

class Session {
  public:
    // Loads the vocabulary ("list.txt" in the working folder), then builds the window.
    Session();
    ~Session();

    // Centres the window on the primary screen, shows it and starts its timer. False when the
    // platform could not create the window.
    bool start();

    // One event-loop iteration.
    LoopStep iterate();
    // Iterates until the program may leave.
    void run();

    // Why "list.txt" could not be read; none when it was read or is missing.
    const std::error_code& listFileError() const { return m_listFileError; }

    MainWindow& window() { return m_window; }
    OpenFileCommands& commands() { return m_commands; }
    EventQueue& queue() { return m_queue; }
    ShareMenu& shareMenu() { return m_shareMenu; }

  private:
    std::error_code m_listFileError; // before the vocabulary, which sets it
    Vocabulary m_vocabulary;
    EventQueue m_queue;
    MainWindow m_window;
    WidgetArchiveView m_view;
    OpenFileCommands m_commands;
    InputFilter m_inputFilter;
    ShareMenu m_shareMenu;
};

} // namespace quelltruhe
