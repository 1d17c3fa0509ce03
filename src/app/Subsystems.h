#pragma once
// The subsystem table: one row a start-up step, in start-up order, with the
// hooks by which the shell drives the subsystem behind it afterwards: its idle
// task, the settings it takes from the preferences, what it saves and what it
// shuts down at quit. main_init1 runs the start-up steps of the Init1 rows,
// main_init2 those of the Init2 rows; the main loop, load_prefs and the
// quit gate run the other hooks of every row that has one, in table order.
// The table itself is in Subsystems.cpp; each row's functions are in the
// subsystem's file under app/hooks/.

#include <span>

#include "app/Startup.h"

struct prefs_record;

namespace app {

// What an idle task is told of the idle pass.
struct IdlePass {
  // Deferred work may run: the program is in the background, or the user has
  // not acted for a while.
  bool backgroundWork = false;
};
// Does some idle work; true when more waits, so that the loop need not sleep.
using IdleTask = bool (*)(const IdlePass& pass);
// The preferences record has been read (or reset): the subsystem takes the
// settings it keeps out of it. The record is read by the "workspace
// preferences" step, so later rows get their settings before their own start.
using SettingsPush = void (*)(const prefs_record& prefs);
// Quitting can no longer be cancelled: the subsystem writes what persists
// between runs. False when something could not be written.
using SaveTask = bool (*)();
// After everything is saved: the subsystem stops and releases what it holds.
using ShutDownTask = void (*)();

enum class StartPhase {
  Init1,  // main_init1: what everything needs; a failure ends the process
  Init2,  // main_init2: the subsystems; a failure shows the step's start-up message
};

// What the shell calls after start-up; none of them is required.
struct SubsystemHooks {
  IdleTask idle = nullptr;
  SettingsPush pushSettings = nullptr;
  SaveTask save = nullptr;
  ShutDownTask shutDown = nullptr;
};

struct Subsystem {
  StartPhase phase;
  StartupStep start;  // its name, function and failure code
  SubsystemHooks hooks = {};
};

std::span<const Subsystem> subsystems();

// The hooks of every row of `rows` that has one, in order (tests pass their own rows).
// Every idle task runs; true when any has more work waiting.
bool runIdleTasks(const IdlePass& pass, std::span<const Subsystem> rows = subsystems());
void pushSettings(const prefs_record& prefs, std::span<const Subsystem> rows = subsystems());
// Every save task runs, also after one has failed; false when any failed.
bool saveSubsystems(std::span<const Subsystem> rows = subsystems());
void shutDownSubsystems(std::span<const Subsystem> rows = subsystems());

}  // namespace app
