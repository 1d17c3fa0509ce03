/*
 * Keeps a first-in, first-out queue of plain function pointers in one function-local static that
 * all the functions here share. A task is identified by its pointer; the name only labels the
 * timing output. Both ways of running a task copy its entry, erase it and only then call it, so a
 * task may itself queue or run others.
 */
#include "app/base/DeferredWork.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace app {

bool startupTimesWanted() {
  const char* wanted = std::getenv("JOT_STARTUP_TIMES");
  return wanted && std::strcmp(wanted, "1") == 0;
}

namespace {

struct Waiting {
  // Only the pointer is stored, so the text must outlive the wait; a string literal does.
  const char* name;
  DeferredTask task;
};

std::deque<Waiting>& Queue() {
  static std::deque<Waiting> tasks;
  return tasks;
}

auto Find(DeferredTask task) {
  return std::find_if(Queue().begin(), Queue().end(), [&](const Waiting& w) { return w.task == task; });
}

// Taken off the queue before it runs: a task that needs another, or itself, finds it gone.
void Run(const Waiting& waiting) {
  const auto begin = std::chrono::steady_clock::now();
  waiting.task();
  if (startupTimesWanted()) {
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
    std::fprintf(stderr, "%s (after ready) %.2f ms\n", waiting.name, took.count());
  }
}

}  // namespace

void deferUntilIdle(const char* name, DeferredTask task) {
  if (task && !deferredTaskWaiting(task)) Queue().push_back({name, task});
}

bool runOneDeferredTask() {
  if (Queue().empty()) return false;
  const Waiting first = Queue().front();
  Queue().pop_front();
  Run(first);
  return true;
}

void runDeferredTask(DeferredTask task) {
  const auto at = Find(task);
  if (at == Queue().end()) return;
  // Copied first, because erase destroys the entry and invalidates the iterator.
  const Waiting found = *at;
  Queue().erase(at);
  Run(found);
}

void runAllDeferredTasks() {
  while (runOneDeferredTask()) {
  }
}

void discardDeferredTasks() { Queue().clear(); }

bool deferredTaskWaiting(DeferredTask task) { return Find(task) != Queue().end(); }

bool deferredWorkWaiting() { return !Queue().empty(); }

}  // namespace app
