/*
 * Brings the program's state to the point where its window can be shown. StartProgram and
 * StartProgramWithoutFolders settle the folders and then share ReadProgramFiles. ReadProgramFiles
 * sets the ephemeris path and the control defaults, then the date format and dates (from the
 * startup settings or from today), and last reads the asteroid and aspect catalogues. Each entry
 * returns empty text or the message of the catalogue that could not be read.
 */
#include "form/form_readers.h"
#include "form/startup.h"

#include <unistd.h>

#include <climits>

#include "form/date_format.h"
#include "form/startup_settings.h"
#include "form/user_folders.h"
#include "astro/aspect_catalogue.h"
#include "astro/body_catalogue.h"
#include "astro/swe_gateway.h"

namespace quenfar {

void ApplyControlDefaults(Quenfar& q) {
  // Each body index from 0 through kLastBodyIndex gets its default caption and starts unticked in
  // both lists, so only the two ticks set below remain.
  for (int16_t i = 0; i <= kLastBodyIndex; ++i) {
    q.chkP1PlanetsCaption[static_cast<size_t>(i)] = DefaultBodyCaption(i);
    q.chkP2PlanetsCaption[static_cast<size_t>(i)] = DefaultBodyCaption(i);
    q.chkP1Planets[static_cast<size_t>(i)] = 0;
    q.chkP2Planets[static_cast<size_t>(i)] = 0;
  }
  q.chkP1Planets[1] = 1;  // Moon
  q.chkP2Planets[3] = 1;  // Venus
  // The aspect loop fills captions, ticks and orbs for every index through kLastAspectIndex before
  // the single orb overridden after it.
  for (int16_t k = 0; k <= kLastAspectIndex; ++k) {
    q.chkAspectsCaption[static_cast<size_t>(k)] = DefaultAspectCaption(k);
    q.chkAspects[static_cast<size_t>(k)] = DefaultAspectTicked(k) ? 1 : 0;
    q.txtAspOrb[static_cast<size_t>(k)] = DefaultAspectOrb(k);
  }
  q.txtAspOrb[18] = "2";
  q.txtUserDefinedAngle = "51.43";
  q.txtAspectCode = "20";
  q.optNatal_Transit_Progressed = {false, true};
  q.chk_1_tr_to_other_tr_planets = 1;
  q.chkIgnoreDups = 0;
  q.chkUseSiderealZodiac = 0;
  q.chkDoTransitTONatalToo = 0;
  q.chkUseLatitudes = 0;
  q.chkUse_ddmmyyyy_formatting = 0;
  q.chkUse_yyyymmdd_formatting = 0;
  q.chkEclipse = 0;
  q.chkWriteToFile = 0;
  q.chkP1Planets_G_or_H = 0;
  q.chkP2Planets_G_or_H = 0;
}

// The result is a colon-separated list searched in order. For "/opt/q" it is "/opt/q:" followed by
// QUENFAR_SYSTEM_EPHE_DIR.
std::string EphemerisPath(const std::string& programFolder) {
  return programFolder + ":" + QUENFAR_SYSTEM_EPHE_DIR;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX + 1] = {0};
  // readlink does not end the text with a NUL, so only the n bytes it reports are used.
  const ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // Returns "." when the link cannot be read or holds no slash.
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

namespace {

// The startup past the folders: the files read beside the program, the
// ephemeris path, the defaults, the startup settings when asked, and the two
// catalogue files.
std::string ReadProgramFiles(Quenfar& q, const std::string& programFolder, bool readStartupSettings) {
  // The problem text is cleared first so it reports only this start. Each skipped path entry is
  // added on its own line.
  q.ephemerisPathProblem.clear();
  for (const std::string& skipped : swe::SetEphePath(EphemerisPath(programFolder)))
    q.ephemerisPathProblem += (q.ephemerisPathProblem.empty() ? "" : "\n") + skipped;
  q.lineEnd = kLineEnd;
  // The defaults come before the date-format detection and the settings file, so whatever the file
  // restores overrides them.
  ApplyControlDefaults(q);
  DetectDateFormat(q);
  if (readStartupSettings) {
    LoadStartupSettings(q, StartupSettingsPath(q));  // the restored date-format boxes set the mode
  } else {
    SetStartupDateDefaults(q);
  }
  q.asteroidFilePath = q.programFolder + "/asteroid_specification.txt";
  q.asteroidFolder = q.programFolder;
  std::string notText;
  // A reader's own message wins over the generic one. The aspect file is read only after the
  // asteroid file succeeds, so at most one message is returned.
  if (!Get_asteroid_data(q, &notText)) return notText.empty() ? kAsteroidFileMissing : notText;
  if (!Get_aspect_data(q, &notText)) return notText.empty() ? kAspectFileMissing : notText;
  return std::string();
}

}  // namespace

std::string StartProgram(Quenfar& q, const std::string& programFolder, const std::string& outputFolder,
                         bool readStartupSettings) {
  q.versionText = kVersionText;
  // q.programFolder becomes the folder of the data files. The folder choice and the ephemeris path
  // still get the executables' folder as passed.
  q.programFolder = DataFilesFolder(programFolder);
  q.outputFolder = outputFolder;
  // A folder that cannot be made is named before the first command that
  // writes there (PrepareOutputFolders); the start goes on without it.
  ChooseWritableFolder(q, programFolder, UserDataFolder());
  return ReadProgramFiles(q, programFolder, readStartupSettings);
}

std::string StartProgramWithoutFolders(Quenfar& q, const std::string& programFolder) {
  q.versionText = kVersionText;
  q.programFolder = DataFilesFolder(programFolder);
  // Both folders stay empty here; the front end is expected to set them itself.
  q.outputFolder.clear();
  q.writableFolder.clear();
  return ReadProgramFiles(q, programFolder, false);
}

}  // namespace quenfar
