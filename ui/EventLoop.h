#pragma once
// The program's main loop on top of Qt's event processing.

#include "ui/Dispatch.h"

#include <chrono>

namespace quelltruhe {

class EventQueue;
class MainWindow;
class OpenFileCommands;

// The longest wait for an event, and the interval of the window timer: between them the loop turns
// at least this often, which paces the splitter drag and the delayed list selection.
inline constexpr std::chrono::milliseconds LOOP_TICK{50};

// One iteration: wait at most LOOP_TICK for an event (a time-out is the idle event), advance the
// delayed list selection, dispatch the event. The file list re-reads itself only while waiting,
// never while a command runs.
LoopStep runIteration(EventQueue& queue, OpenFileCommands& commands, MainWindow& window);

// Iterates until a close request or Quit lets the program leave.
void runEventLoop(EventQueue& queue, OpenFileCommands& commands, MainWindow& window);

} // namespace quelltruhe
