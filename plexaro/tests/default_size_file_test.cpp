/*
 * Tests for the default-size file kept beside a board. defaultSizePath derives the file's name,
 * readDefaultSize loads a size into the view and creates the file for a new board, and
 * writeDefaultSize replaces the file. The tests check that reading never changes the file. They
 * check that a write either leaves the new content or keeps the old file whole, with no temporary
 * file left in the folder.
 */
#include "plexaro/board/default_size_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "plexaro/tests/board_test_support.h"

namespace plexaro {
namespace {

using testing::TempFolder;

TEST(DefaultSizePath, ReplacesTheLastThreeCharactersByPosition) {
  struct Case {
    const char* board;
    const char* expected;
  };
  // The name comes from character positions, not from an extension: "a.brdx" loses "rdx" and
  // becomes "a.bcon", and a two-character name such as "ab" is replaced whole by "con".
  for (const Case& c : {Case{"D:/x/PANEL.BRD", "D:/x/PANEL.con"}, Case{"a.brdx", "a.bcon"},
                        Case{"/b/board.brd", "/b/board.con"}, Case{"ab", "con"}}) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(defaultSizePath(c.board), c.expected);
  }
}

TEST(ReadDefaultSize, ANewBoardGetsAFileHoldingJustTwo) {
  TempFolder folder;
  ViewTransform view{};
  readDefaultSize(folder.file("new.brd"), view);
  EXPECT_EQ(view.defaultSize, 2);
  EXPECT_EQ(TempFolder::read(folder.file("new.con")), "2");
}

TEST(ReadDefaultSize, UsesTheStoredSizeWithinTwoToTen) {
  struct Case {
    const char* why;
    const char* content;
    int32_t expected;
  };
  const Case cases[] = {
      {"a plain size", "7", 7},
      {"blanks and a line end around it", "  5\r\n", 5},
      {"above ten is used as ten", "50", 10},
      {"no number: the new-board size", "abc", 2},
      {"an empty file: the new-board size", "", 2},
      {"below two: the new-board size", "1", 2},
      {"zero would give a zero scale", "0", 2},
      {"negative", "-3", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempFolder folder;
    const std::string con = folder.write("b.con", c.content);
    ViewTransform view{};
    // 99 matches no expected result, so each case shows that readDefaultSize wrote the field
    // rather than leaving it as it was.
    view.defaultSize = 99;
    readDefaultSize(folder.file("b.brd"), view);
    EXPECT_EQ(view.defaultSize, c.expected);
    EXPECT_EQ(TempFolder::read(con), c.content);  // reading never changes the file
  }
}

TEST(ReadDefaultSize, AFolderThatCannotBeWrittenStillGivesSizeTwo) {
  ViewTransform view{};
  readDefaultSize("/nonexistent-folder/x/board.brd", view);
  EXPECT_EQ(view.defaultSize, 2);
}

TEST(WriteDefaultSize, ReplacesTheFileWholeOrNotAtAll) {
  TempFolder folder;
  const std::string con = folder.write("b.con", "7");
  ASSERT_TRUE(writeDefaultSize(folder.file("b.brd"), 100));
  EXPECT_EQ(TempFolder::read(con), "100");
  ASSERT_TRUE(writeDefaultSize(folder.file("b.brd"), 2));
  EXPECT_EQ(TempFolder::read(con), "2");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder.path()}, {}), 1)
      << "no temporary file is left behind";

  EXPECT_FALSE(writeDefaultSize("/nonexistent-folder/x/board.brd", 5));
}

// A failed write leaves the previous file whole and reports false; the Set Default Size command
// then tells the user (kDefaultSizeNotWritten).
TEST(WriteDefaultSize, AFailedWriteLeavesThePreviousFileWhole) {
  {
    SCOPED_TRACE("a folder stands where the temporary file would go");
    TempFolder folder;
    const std::string con = folder.write("b.con", "7");
    // The temporary name is the size file's path plus ".tmp" and the process id. A directory at
    // that name makes the write fail, and the old "7" must survive.
    std::filesystem::create_directory(con + ".tmp" + std::to_string(::getpid()));
    EXPECT_FALSE(writeDefaultSize(folder.file("b.brd"), 42));
    EXPECT_EQ(TempFolder::read(con), "7");
  }
  {
    SCOPED_TRACE("the disk is full");
    TempFolder folder;
    const std::string mountPoint = folder.file("small");
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    }
    struct Unmount {
      std::string at;
      ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};
    const std::string con = mountPoint + "/b.con";
    std::ofstream{con, std::ios::binary} << "7";
    {
      // Fill every block that is left.
      std::ofstream filler{mountPoint + "/filler", std::ios::binary};
      const std::string block(4096, 'x');
      // Sixteen 4096-byte blocks exceed the 16k mount, and the loop stops as soon as the stream
      // fails, so the new size cannot fit.
      for (int i = 0; i < 16 && filler; ++i) filler.write(block.data(), block.size()).flush();
    }
    EXPECT_FALSE(writeDefaultSize(mountPoint + "/b.brd", 42));
    EXPECT_EQ(TempFolder::read(con), "7");
    // The filler goes first so that the count below sees only b.con plus any leftover temporary
    // file.
    std::filesystem::remove(mountPoint + "/filler");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{mountPoint}, {}), 1)
        << "no temporary file is left behind";
  }
}

}  // namespace
}  // namespace plexaro
