#pragma once

#include <cstddef>

namespace tarvex::Program {

// Makes the pages of memory just taken, which the caller is about to write whole, present
// in one step. Left to themselves they come one fault a page as the writes reach them,
// and a virtual machine pays dearly for each fault: a buffer of a few hundred megabytes
// then costs more in faults than in its use. Only the pages wholly inside the range are
// made present, so memory beside it is never touched, in 2 MiB pages where the range holds
// whole ones and the system has them (transparent huge pages); below 64 KiB, or where the
// system cannot do it (a kernel before 5.14), nothing is done and the pages come as they
// are written. What the range holds does not change.
void MakePresent(void* data, std::size_t size) noexcept;

}  // namespace tarvex::Program
