#pragma once
// The program's main loop on top of Qt's event processing.

#include "ui/Dispatch.h"

#include <chrono>

namespace quelltruhe {

class EventQueue;
class MainWindow;
class OpenFileCommands;

inline constexpr std::chrono::milliseconds EVENT_WAIT{50};

// One iteration: wait at most EVENT_WAIT for an event (a time-out is the idle event), advance the
// delayed list selection, dispatch the event. The file list re-reads itself only while waiting,
// never while a command runs.
LoopStep runIteration(EventQueue& queue, OpenFileCommands& commands, MainWindow& window);

// Iterates until a close request or Quit lets the program leave.
void runEventLoop(EventQueue& queue, OpenFileCommands& commands, MainWindow& window);

} // namespace quelltruhe
