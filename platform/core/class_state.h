#pragma once
// Class-wide (static) state of every registered class, put back to its start-of-process values.
//
// The game keeps class-wide state for the whole process, as the design wants of the
// configuration store, the level state and the boot flags: a run of the game never restores it.
// Tests and the harness start each case or run from a clean process state instead, and they all
// do it with `restoreClassState()`, which walks the registry's list (every `staticField`,
// `classState` and `classStateReset` entry), so a newly registered field needs no hand-written
// reset.

namespace fw {

// Saves every registered class-wide value as the start-of-process state; once per process, later
// calls do nothing. The game calls it first thing in main (after static registration, before any
// scene); otherwise the first world or the first restore takes it.
void snapshotClassState();

// Puts every registered class-wide value back to the snapshot (taking it first when there is
// none): reset hooks run first, then every saved value is copied back.
void restoreClassState();

bool classStateSnapshotTaken();  // Whether the start-of-process state has been saved.

}  // namespace fw
