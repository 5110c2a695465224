// Where the program finds the files it reads beside itself and where it
// writes its own files.
//
// Reading: the asteroid specification, aspect definitions, place and help
// files stand beside the executables, or, for an installed program, in its
// data folder (<prefix>/share/quenfar next to <prefix>/bin).
//
// Writing: "data_output/", "write_to_file/" and "Quenfar.ini" stand beside
// the executables when a file can be made there, exactly as in a folder the
// user unpacked or a build tree. An installed program (one that reads its
// files from the installed data folder, not from beside itself) and a program
// whose folder cannot be written keep them in the user's data folder instead:
// $XDG_DATA_HOME/Quenfar, or ~/.local/share/Quenfar, the folder Qt calls the
// application data location of a program named "Quenfar". An installed
// program never writes beside itself, not even when it could (the superuser
// running /usr/local/bin/quenfar-cli). The first command of a session that
// writes there names that folder; a folder that cannot be made is named with
// the cause.
#pragma once

#include <string>

#include "form/quenfar_state.h"

namespace quenfar {

inline constexpr const char* kUserFolderName = "Quenfar";

// The user's data folder of the program for the given values of XDG_DATA_HOME
// and HOME (either may be null): XDG_DATA_HOME/Quenfar when that is an
// absolute path, else HOME/.local/share/Quenfar. Empty without an absolute
// home.
std::string UserDataFolderFor(const char* xdgDataHome, const char* home);

// The same for this process: HOME, or the home folder of the user's account
// when HOME is not set.
std::string UserDataFolder();

// Folder of the files read beside the program: the executables' folder when
// it holds a catalogue file (asteroid specification or aspect definitions),
// else the installed data folder when that exists, else the executables'
// folder (whose missing catalogue file then ends the program as usual).
std::string DataFilesFolder(const std::string& executableFolder);

// The installed data folder that goes with an executables' folder
// (<prefix>/bin gives <prefix>/share/quenfar).
std::string InstalledDataFolder(const std::string& executableFolder);

// True when the program in this folder is an installed one: it has no
// catalogue file beside it and reads them from its installed data folder.
bool IsInstalledProgram(const std::string& executableFolder);

// True when a file can be made in the folder. It is tried, not judged from
// permission bits (which do not stop the superuser, and do not tell of a
// read-only file system).
bool CanWriteInFolder(const std::string& folder);

// Makes a folder and its missing parents. Returns "" when the folder exists
// afterwards, else "Cannot create the folder F: cause", naming the part of
// the path that failed when it is not F itself.
std::string MakeFolders(const std::string& folder);

// Applies the writing rule above: sets q.writableFolder, and q.outputFolder
// unless it is given (an output folder of the user's choice keeps it), and
// makes "data_output/" and "write_to_file/" in the output folder. Returns ""
// or the message of a folder that cannot be made. userFolder is the user's
// data folder (UserDataFolder() in the programs, a temporary one in tests).
std::string ChooseWritableFolder(Quenfar& q, const std::string& executableFolder, const std::string& userFolder);

// Before a command that writes data files: makes "data_output/" and
// "write_to_file/" again when they are gone. Returns "" or the message that
// names the folder that cannot be made and the cause (and, in the user's
// data folder, why the files go there: the notice below is then not given).
std::string PrepareOutputFolders(Quenfar& q);

// The message that names the user's data folder, once per session: the text
// the first time it is asked for while the data files go there, "" after
// that and whenever they go beside the program or to a folder of the user's
// choice.
std::string TakeUserFolderNotice(Quenfar& q);

}  // namespace quenfar
