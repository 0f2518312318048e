/*
 * Fills a FileIdentity from one stat call: following links (At), not following them (AtEntry) or
 * on an open descriptor (OfOpen). Each gives nullopt when its call fails, leaving errno as that
 * call set it.
 */
#include "platform/files/file_identity.h"

namespace tarvex::files {

FileIdentity FileIdentity::Of(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::optional<FileIdentity> FileIdentity::At(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return Of(status);
}

std::optional<FileIdentity> FileIdentity::AtEntry(const std::filesystem::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return Of(status);
}

std::optional<FileIdentity> FileIdentity::OfOpen(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return std::nullopt;
  return Of(status);
}

}  // namespace tarvex::files
