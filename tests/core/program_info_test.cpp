// How the window names the shell front end where it cannot open: as the
// user can type it in the folder the window was started in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/program_info.h"

namespace quenfar {
namespace {

namespace fs = std::filesystem;

// A scratch folder with a checkout's build/bin/quenfar-cli and another
// quenfar-cli elsewhere, removed afterwards.
class ScratchFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quenfar_program_info_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "checkout/build/bin");
    fs::create_directories(root_ / "other");
    for (const fs::path& p : {root_ / "checkout/build/bin/quenfar-cli", root_ / "other/quenfar-cli"}) std::ofstream(p) << "#!/bin/sh\n";
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string At(const char* relative) const { return (root_ / relative).string(); }
  fs::path root_;
};

TEST_F(ScratchFolders, TheShellFrontEndIsNamedAsItCanBeTypedWhereTheWindowStarted) {
  const std::string cli = At("checkout/build/bin/quenfar-cli");
  struct Case {
    std::string working, path, named;
  } const cases[] = {
      // From the checkout and from the folder of the programs: its path from there.
      {At("checkout"), "/usr/bin:/bin", "build/bin/quenfar-cli"},
      {At("checkout/build/bin"), "/usr/bin:/bin", "./quenfar-cli"},
      // From elsewhere, or from "/": its absolute path.
      {At("other"), "/usr/bin:/bin", cli},
      {"/", "/usr/bin:/bin", cli},
      {"", "", cli},
      // Where PATH finds this very program first: its name; where PATH finds
      // another one first, or only through a relative folder, not.
      {At("other"), At("checkout/build/bin") + ":/usr/bin", "quenfar-cli"},
      {At("other"), At("other") + ":" + At("checkout/build/bin"), cli},
      {At("checkout"), "build/bin:/usr/bin", "build/bin/quenfar-cli"},
      {At("other"), "::" + At("checkout/build/bin/") + "::", "quenfar-cli"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommandToRun(cli, c.working, c.path), c.named) << "in " << c.working << " with PATH=" << c.path;
}

}  // namespace
}  // namespace quenfar
