/*
 * Exercises the FileSystem helpers: bounded and whole-file reads, reads that accept only regular
 * files, reads confined beneath a folder under both resolution modes, atomic writes, and pure
 * string path manipulation. Each filesystem test builds its fixtures inside a fresh
 * TemporaryFolder, whose write returns the created file's path and whose / operator forms paths
 * within it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/FileSystem.hpp"
#include "support/TemporaryFolder.hpp"

namespace {

TEST(FileSystemReading, BoundedReadStopsAtTheCap) {
  TemporaryFolder folder;
  // 300,000 'x' plus the four bytes of "tail" make 300,004 bytes, so a cap of exactly 300,000
  // drops four bytes while a cap of 1 << 20 (1,048,576) reads the whole file, matching readWhole.
  std::string path = folder.write("big.txt", std::string(300'000, 'x') + "tail");
  EXPECT_EQ(FileSystem::readUpTo(path, 300'000).size(), 300'000u);
  EXPECT_EQ(FileSystem::readUpTo(path, 1 << 20).size(), 300'004u);
  EXPECT_EQ(FileSystem::readWhole(path).size(), 300'004u);
  // An empty file under a cap yields an empty string rather than an error.
  EXPECT_EQ(FileSystem::readUpTo(folder.write("empty", ""), 10), "");
}

TEST(FileSystemReading, ErrorsCarryTheSystemError) {
  TemporaryFolder folder;
  try {
    // FAIL is reached only if no exception is thrown; the caught code must be the raw errno value.
    FileSystem::readUpTo(folder / "missing", 10);
    FAIL();
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
  try {
    FileSystem::readUpTo(folder.path(), 10);
    FAIL();
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EISDIR);
  }
}

TEST(FileSystemReading, RegularFileReadRefusesEverythingElse) {
  TemporaryFolder folder;
  std::string small = folder.write("small.json", "{}");
  EXPECT_EQ(FileSystem::readRegularFile(small, 2), "{}");
  // Unlike readUpTo, exceeding the cap refuses the file outright: a cap of 1 against the 2-byte
  // "{}" gives nullopt, not a truncated read.
  EXPECT_FALSE(FileSystem::readRegularFile(small, 1));  // too large
  EXPECT_FALSE(FileSystem::readRegularFile(folder.path(), 100));
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  // A FIFO with no writer would block a plain open, so this also checks that the refusal comes
  // back without hanging.
  EXPECT_FALSE(FileSystem::readRegularFile(folder / "fifo", 100));  // returns at once
  ASSERT_EQ(::symlink("/dev/zero", (folder / "zero").c_str()), 0);
  // A link to a device is refused, while the link to a regular file below is followed.
  EXPECT_FALSE(FileSystem::readRegularFile(folder / "zero", 100));
  ASSERT_EQ(::symlink(small.c_str(), (folder / "link").c_str()), 0);
  EXPECT_EQ(FileSystem::readRegularFile(folder / "link", 100), "{}");
}

// Both resolutions, the kernel's and the walk of kernels without openat2, confine alike.
TEST(FileSystemReading, ReadingBeneathAFolderNeverLeavesIt) {
  TemporaryFolder root;
  std::string docs = root / "docs";
  root.write("docs/a.png", "inside");
  root.write("docs/sub/b.png", "deeper");
  root.write("outside.png", "OUTSIDE");
  auto link = [&](const std::string& target, const std::string& name) {
    ASSERT_EQ(::symlink(target.c_str(), (docs + "/" + name).c_str()), 0) << name;
  };
  link("a.png", "in.png");
  link("sub/../a.png", "in-through-parent.png");
  link("sub", "subdir");
  link("../a.png", "sub/up.png");
  link("../outside.png", "out.png");
  link("../../outside.png", "sub/out.png");
  link(root / "outside.png", "absolute-out.png");
  link(docs + "/a.png", "absolute-in.png");
  link("loop", "loop");
  // Reaches the outside file through the /proc/self/root magic link, which must be refused like
  // any absolute target.
  link("/proc/self/root" + root.path() + "/outside.png", "magic.png");
  ASSERT_EQ(::mkfifo((docs + "/fifo.png").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::optional<std::string> read;
  };
  // Relative links that stay within docs are followed, even through a linked folder or a parent
  // step; any escape, absolute link, loop, FIFO, folder, path through a file, empty path or
  // absolute request yields nullopt.
  const Case cases[] = {
      {"a.png", "inside"},
      {"./sub/../a.png", "inside"},
      {"sub/b.png", "deeper"},
      {"in.png", "inside"},
      {"in-through-parent.png", "inside"},
      {"subdir/b.png", "deeper"},
      {"subdir/up.png", "inside"},
      {"sub/up.png", "inside"},
      {"../outside.png", std::nullopt},
      {"sub/../../outside.png", std::nullopt},
      {"out.png", std::nullopt},
      {"sub/out.png", std::nullopt},
      {"absolute-out.png", std::nullopt},
      {"absolute-in.png", std::nullopt},  // an absolute link is refused even when it points inside
      {"magic.png", std::nullopt},
      {"loop", std::nullopt},
      {"fifo.png", std::nullopt},
      {"sub", std::nullopt},
      {"a.png/x", std::nullopt},
      {"", std::nullopt},
      {root / "outside.png", std::nullopt},
  };
  for (auto resolution : {FileSystem::BeneathResolution::kernel, FileSystem::BeneathResolution::walk}) {
    for (const Case& c : cases) {
      EXPECT_EQ(FileSystem::readRegularFileBeneath(docs, c.path, 100, resolution), c.read)
          << c.path << (resolution == FileSystem::BeneathResolution::walk ? " (walk)" : "");
    }
    // A cap of 5 is below the six bytes of "inside", so the confined read refuses too.
    EXPECT_FALSE(FileSystem::readRegularFileBeneath(docs, "a.png", 5, resolution));  // too large
  }
}

TEST(FileSystemWriting, AtomicWriteReplacesAndCreatesFolders) {
  TemporaryFolder folder;
  std::string target = folder / "a/b/out.txt";
  // The true argument lets the first write create a/b; the second write then replaces the existing
  // file.
  FileSystem::writeAtomically(target, "first", true);
  FileSystem::writeAtomically(target, "second");
  EXPECT_EQ(FileSystem::readWhole(target), "second");
  // Without that argument a missing parent folder is an error.
  EXPECT_THROW(FileSystem::writeAtomically(folder / "none/out.txt", "x"), std::system_error);
  // No temporary file is left behind.
  int entries = 0;
  // Exactly one entry means only out.txt remains in the folder.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder / "a/b")) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(FileSystemPaths, Components) {
  EXPECT_EQ(FileSystem::lastPathComponent("/a/b/notes.md"), "notes.md");
  EXPECT_EQ(FileSystem::lastPathComponent("/a/b/"), "b");
  EXPECT_EQ(FileSystem::deletingLastPathComponent("/a/b/notes.md"), "/a/b");
  EXPECT_EQ(FileSystem::deletingLastPathComponent("/notes.md"), "/");
  EXPECT_EQ(FileSystem::pathExtension("a.b.md"), "md");
  EXPECT_EQ(FileSystem::pathExtension(".profile"), "");
  EXPECT_EQ(FileSystem::deletingPathExtension("a.b.md"), "a.b");
  EXPECT_EQ(FileSystem::deletingPathExtension("Read me.md"), "Read me");
  EXPECT_EQ(FileSystem::deletingPathExtension("README"), "README");
  EXPECT_EQ(FileSystem::appendingPathComponent("/a/", "b"), "/a/b");
}

TEST(FileSystemPaths, StandardisingAndResolvingLinks) {
  EXPECT_EQ(FileSystem::standardized("/a/./b/../c//d"), "/a/c/d");
  // A leading parent step cannot climb above the root, but in a relative path an unmatched parent
  // step is kept.
  EXPECT_EQ(FileSystem::standardized("/../a"), "/a");
  EXPECT_EQ(FileSystem::standardized("a/../../b"), "../b");
  TemporaryFolder folder;
  folder.write("real/x.png", "x");
  ASSERT_EQ(::symlink((folder / "real").c_str(), (folder / "alias").c_str()), 0);
  // The temporary folder may itself sit behind links, so expectations use its resolved path.
  std::string real = FileSystem::resolvingSymlinks(folder / "real");
  EXPECT_EQ(FileSystem::resolvingSymlinks(folder / "alias/x.png"), real + "/x.png");
  // Missing trailing components are appended unresolved instead of failing.
  EXPECT_EQ(FileSystem::resolvingSymlinks(folder / "alias/missing/y.png"), real + "/missing/y.png");
}

}  // namespace
