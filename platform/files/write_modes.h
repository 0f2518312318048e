#pragma once

// How a rewrite of a file goes: how sure of its bytes it makes, and what it does where the
// name is taken. Apart from atomic_file.h so that whoever only passes them on (the write's
// place, the PDF writer's callers) needs nothing else of the writing.
namespace tarvex::files {

// How far a rewrite makes sure of its bytes.
enum class Durability {
  kRecord,  // flushed to disk with fsync, and the folder too: the program's records
  kOutput,  // written and closed only: output that can be made again (printed documents)
};

// What a write does where its name is already taken.
enum class IfExists {
  kReplace,  // the new file takes the old one's place
  kKeep,     // the old one stays and the write fails (EEXIST): a new file never takes another's name
};

}  // namespace tarvex::files
