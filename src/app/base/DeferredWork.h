#pragma once
// Start-up work that need not hold up ready: a step hands it over here and it runs on the idle
// passes after ready, one task a pass, in the order given. Whatever waits still runs before the
// first event that acts on the program (a key, a click, a command, documents to open, quit), and
// a task that is needed earlier is run at once by whoever needs it.

namespace app {

// JOT_STARTUP_TIMES=1: every start-up step, and the idle work deferred past
// ready, prints "<step> <ms> ms" on standard error. Off by default.
bool startupTimesWanted();

using DeferredTask = void (*)();

// Queues `task` once, under `name` (what JOT_STARTUP_TIMES=1 prints when it runs); a task
// already waiting keeps its place.
void deferUntilIdle(const char* name, DeferredTask task);
// Runs the first waiting task; true when one ran.
bool runOneDeferredTask();
// Runs `task` now if it waits (its first use), else nothing.
void runDeferredTask(DeferredTask task);
// Runs every waiting task, in order, also those a task queues.
void runAllDeferredTasks();
// A run that ends without quitting (start-up failed) leaves its tasks undone.
void discardDeferredTasks();
bool deferredTaskWaiting(DeferredTask task);
bool deferredWorkWaiting();

}  // namespace app
