/*
 * Repeats one operation with a single disk step or memory block failing, a later one each time,
 * and checks the files it leaves. RunOnce prepares the files, takes a snapshot, runs the body
 * under a watcher that asks Allow whether a step goes ahead, and takes a second snapshot. Judge
 * then compares each file with its old bytes and with those of the run without faults. The
 * watchers and FaultsHeld share one global record, so sweeps must not run side by side.
 */
#include "test_support/fault_sweep.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "platform/arena.h"
#include "platform/disk_steps.h"

namespace test_support {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // path, generic -> bytes

enum class Fault { kDiskStep, kBlock };

struct Injection {
  int counted = 0;
  int failing = 0;  // the step that fails, from 1; 0 for none
  int held = 0;     // FaultsHeld alive
};
Injection gInjection;

// Whether a step goes ahead.
bool Allow() {
  // Steps taken while faults are held are not counted either, so they do not shift the numbers of
  // the others.
  if (gInjection.held > 0) return true;
  // Counting starts at 1, so failing 0 refuses nothing; with 3, the third step fails and the
  // fourth goes ahead again.
  return ++gInjection.counted != gInjection.failing;
}

void ReadInto(Files& files, const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  files[name] = std::string(std::istreambuf_iterator<char>(in), {});
}

Files Snapshot(const std::vector<fs::path>& places) {
  Files files;
  for (const fs::path& place : places) {
    // A place may be a file, a folder read with all its subfolders, or not there yet, which adds
    // no entry.
    if (fs::is_regular_file(place)) ReadInto(files, place, place.generic_string());
    if (!fs::is_directory(place)) continue;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(place, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file()) continue;
      ReadInto(files, it->path(), (place / fs::relative(it->path(), place)).generic_string());
    }
  }
  return files;
}

std::optional<std::string> Find(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

struct Run {
  bool done = false;
  int steps = 0;
  Files before;
  Files after;
};

Run RunOnce(const FaultSweep& sweep, Fault fault, int failing) {
  Run run;
  gInjection = Injection();
  sweep.prepare();
  run.before = Snapshot(sweep.places);
  // Set after prepare and the first snapshot, with the watchers started later still, so that only
  // the body's steps count and can fail.
  gInjection.failing = failing;
  if (fault == Fault::kDiskStep) {
    platform::WatchDiskSteps([](platform::DiskStep) { return Allow(); });
  } else {
    platform::WatchBlocks(Allow);
  }
  run.done = sweep.body();
  platform::UnwatchDiskSteps();
  platform::UnwatchBlocks();
  run.steps = gInjection.counted;
  // This clears held as well, so a FaultsHeld must end within the run; its destructor would
  // otherwise take the count below zero.
  gInjection = Injection();
  run.after = Snapshot(sweep.places);
  return run;
}

// The faults of one run against the files of the run without faults.
void Judge(const Run& run, const Files& fresh, const std::string& what,
           std::vector<std::string>& faults) {
  std::set<std::string> names;
  for (const Files* files : {&run.before, &run.after, &fresh}) {
    for (const auto& [name, bytes] : *files) names.insert(name);
  }
  for (const std::string& name : names) {
    const std::optional<std::string> now = Find(run.after, name);
    // A file missing on both sides compares equal, so one that was not there before and is not
    // there now counts as old.
    const bool old = now == Find(run.before, name);
    const bool isNew = now == Find(fresh, name);
    std::string fault = what;
    // A run that says done must leave the new state of each file; one that does not may leave the
    // old or the new, file by file.
    if (run.done && !isNew) {
      fault.append(": said done, but ").append(name);
      fault.append(now ? " does not hold its new bytes" : " is missing");
    } else if (!old && !isNew) {
      fault.append(": ").append(name).append(" holds neither its old bytes nor its new ones");
      if (!now) fault.append(" (missing)");
    } else {
      continue;
    }
    faults.push_back(fault);
  }
}

}  // namespace

FaultsHeld::FaultsHeld() {
  ++gInjection.held;
}

FaultsHeld::~FaultsHeld() {
  --gInjection.held;
}

SweepReport SweepFaults(const FaultSweep& sweep) {
  SweepReport report;
  for (const Fault fault : {Fault::kDiskStep, Fault::kBlock}) {
    const char* const kind = fault == Fault::kDiskStep ? "disk step " : "memory block ";
    const Run clean = RunOnce(sweep, fault, 0);
    ++report.runs;
    (fault == Fault::kDiskStep ? report.diskSteps : report.blocks) = clean.steps;
    if (!clean.done) report.faults.push_back(std::string("without a failing ") + kind + "not done");
    Judge(clean, clean.after, "without faults", report.faults);
    // A run that takes fewer steps than the one to fail met no fault: the sweep ends there.
    constexpr int kMostSteps = 100000;
    for (int failing = 1; failing <= kMostSteps; ++failing) {
      const Run run = RunOnce(sweep, fault, failing);
      ++report.runs;
      std::ostringstream what;
      what << kind << failing << " of " << clean.steps << " failing";
      Judge(run, clean.after, what.str(), report.faults);
      // With a body of 5 steps, runs 1 to 5 each count at least up to the step that fails, even if
      // the body gives up there. Run 6 counts 5, which is less than 6, and ends the loop.
      if (run.steps < failing) break;
    }
  }
  return report;
}

}  // namespace test_support
