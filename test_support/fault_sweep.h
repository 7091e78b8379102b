// Fault sweeps: a body that writes files run again and again, its Nth disk step failing
// (N = 1, 2, ... until a run takes fewer steps than N, having met no fault), then its Nth
// memory block not given. After each run, what the body said and the files in its folder are
// judged: a body that says it is done leaves every file with its new bytes; one that says it
// failed leaves each file with its old bytes or its new ones, never a mix, and no other file
// behind in its folders. The disk steps are the file layer's (platform/disk_steps.h), whatever
// their kinds; the blocks are those of the arenas (platform/arena.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct FaultSweep {
  // Lays down the old files, before every run; nothing is failed while it works.
  std::function<void()> prepare;
  // The work under test: true when it says it is done, false when it says it failed.
  std::function<bool()> body;
  // Where the body may write: folders (every file in them and in their folders) and files.
  // Its new bytes are those of the run without faults.
  std::vector<std::filesystem::path> places;
};

struct SweepReport {
  int diskSteps = 0;                // the disk steps of a run without faults
  int blocks = 0;                   // the memory blocks of a run without faults
  int runs = 0;                     // runs made, the runs without faults among them
  std::vector<std::string> faults;  // what was wrong, a line each; empty when all was sound
};

SweepReport SweepFaults(const FaultSweep& sweep);

// While one lives, the sweep neither counts nor fails a step: for what a body sets up.
class FaultsHeld {
 public:
  FaultsHeld();
  ~FaultsHeld();
  FaultsHeld(const FaultsHeld&) = delete;
  FaultsHeld& operator=(const FaultsHeld&) = delete;
};

}  // namespace test_support
