#pragma once

#include <cstddef>

namespace tarvex::Program {

// The memory this process may still take for a file it reads whole: where an
// address-space limit is set (RLIMIT_AS, as `ulimit -v` or a service manager sets it),
// what the limit leaves beside the address space the process holds now; never more than
// the machine's memory (its physical pages). The machine's whole memory, not what is free
// at this moment, so that the answer is the same at every start and a file is not turned
// away because other programs held memory at one start: what a read takes beyond what is
// free comes out of the page cache and other programs' idle pages, and memory that runs
// out all the same refuses the read (WithinMemory).
std::size_t MemoryRoom();

// The same, from the figures themselves: `limit` the address-space limit in bytes (0 for
// none), `held` the address space the process holds, `machine` the machine's memory.
std::size_t MemoryRoom(std::size_t limit, std::size_t held, std::size_t machine);

}  // namespace tarvex::Program
