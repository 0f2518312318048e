#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace tarvex::test_support {

// A small disk of a test's own: a tmpfs mounted over a folder (made when missing), so that
// writes into it run out of room as on a full disk, while the folder itself stays there and
// writable. `options` sizes it: "size=1m" for so many bytes, "nr_inodes=7" for six files.
// Only a process allowed to mount gets one (the superuser): Mounted() says whether it is
// there. It is unmounted when it goes.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, const std::string& options) : folder_(folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace tarvex::test_support
