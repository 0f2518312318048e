#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one place where tests make the file layer's writes fail. Every file the
// program writes goes through the file layer, and each of its steps that can fail
// on a full or broken disk passes through here first, so a test can make the Nth
// write, flush or rename fail as a full disk would, or end the process there as a
// kill would. The steps of a new file's naming (IfExists::kKeep) pass here too, so a
// test can answer as a file system that lacks them does.
namespace tarvex::files {

enum class FaultPoint {
  kWrite,
  kSync,
  kRename,
  // A new file's naming: the rename that never replaces (a file system without it answers
  // EINVAL or ENOSYS), the second link taken in its stead (one without links answers EPERM
  // or EOPNOTSUPP), and the answer to a link that was made (EEXIST: an NFS client sent the
  // link again when the first answer was lost).
  kNoReplaceRename,
  kLink,
  kLinkAnswer,
};

struct Fault {
  FaultPoint point = FaultPoint::kWrite;
  int nth = 1;           // the nth time the point is reached after the fault was set
  int error = 0;         // the errno the step fails with (ENOSPC, EIO); 0: the process is killed there
};

// Sets the one fault (replacing any earlier ones); it fires once.
void InjectFault(const Fault& fault);
// Sets several faults at once (replacing any earlier ones), each counting its own point
// and firing once.
void InjectFaults(const std::vector<Fault>& faults);
void ClearFault();
// "write:3:ENOSPC", "sync:1:EIO", "rename:2:kill"; nullopt for any other text.
std::optional<Fault> ParseFault(std::string_view text);

// A fault is set and has not fired yet. Whoever writes files side by side writes them one
// after the other then, so that the nth step is the same step in every run.
bool FaultPending();

// For the file layer: called before each step; false, with errno set, when the step
// is to fail. A fault that kills does not return.
bool PassFaultPoint(FaultPoint point);

}  // namespace tarvex::files
