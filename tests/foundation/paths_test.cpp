/*
 * Checks path handling, file system access, folder deletion and URI splitting on a POSIX system.
 * The path tests work on text, apart from those that resolve a relative path against the current
 * directory. The file system and folder tests build their trees in temporary directories. Results
 * are checked afterwards through std::filesystem where the code under test changes the disk.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "foundation/system/filesystem.h"
#include "foundation/system/folders.h"
#include "foundation/basalt/basaltexceptions.h"
#include "foundation/tempdir.h"
#include "foundation/net/uri.h"

namespace tessera {

using namespace tessera;
namespace fs = std::filesystem;
using P = TBasaltFilePath;

TEST(FilePath, CombineAndSplit) {
  struct Case { const char* base; const char* path; const char* combined; };
  // An absolute second path replaces the base, an empty side leaves the other unchanged, and a
  // separator is added only where the base lacks one.
  const Case combine[] = {
      {"/data/", "plans/a.tsr", "/data/plans/a.tsr"},
      {"/data", "a.tsr", "/data/a.tsr"},
      {"/data", "/x", "/x"},
      {"", "a", "a"},
      {"/data", "", "/data"},
      {"rel", "a", "rel/a"},
  };
  for (const auto& c : combine) EXPECT_EQ(P::Combine(c.base, c.path), c.combined) << c.base << " + " << c.path;

  struct Dir { const char* path; const char* dir; };
  // The part after the last separator is dropped, so /a/b/ only loses its trailing one. At the
  // root the separator itself is the directory.
  const Dir dirs[] = {
      {"/dir/file.txt", "/dir"}, {"/file.txt", "/"}, {"file", ""}, {"dir/file", "dir"},
      {"/a/b/", "/a/b"},        {"//x", "//"},
  };
  for (const auto& d : dirs) EXPECT_EQ(P::ExtractDirectory(d.path), d.dir) << d.path;
}

TEST(FilePath, DelimitersDrivesAndAbsolutePaths) {
  // All trailing separators go, not just one, but a root path keeps its own.
  EXPECT_EQ(P::ExcludeTrailingDelimiter("/dir///"), "/dir");
  EXPECT_EQ(P::ExcludeTrailingDelimiter("/"), "/") << "the root stays the root";
  EXPECT_EQ(P::ExcludeTrailingDelimiter(""), "");
  EXPECT_EQ(P::IncludeTrailingDelimiter("/dir"), "/dir/");
  EXPECT_EQ(P::IncludeTrailingDelimiter("/dir/"), "/dir/");
  EXPECT_EQ(P::IncludeTrailingDelimiter(""), "/");
  struct Case { const char* path; bool absolute; };
  // Leading blanks are skipped before the test. A URL is not an absolute path, and the tilde has
  // no special meaning.
  const Case cases[] = {{"  /x", true}, {"/", true}, {"x/y", false}, {"", false},
                        {"ftp://host/info.xml", false}, {"~/x", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(P::IsAbsolute(c.path), c.absolute) << c.path;
  }
  EXPECT_EQ(P::ExtractDrive("/srv/share/dir"), "/");
  EXPECT_EQ(P::ExtractDrive("dir/x"), "");
  EXPECT_EQ(P::ExpandPath("a/b"), (fs::current_path() / "a/b").string());
  // An absolute path comes back as it is, with its .. unresolved.
  EXPECT_EQ(P::ExpandPath("/a/../b"), "/a/../b");
}

TEST(FilePath, SamePathAndRoot) {
  struct Case { const char* a; const char* b; bool same; };
  // Dots and trailing separators are resolved in the text, so the folder x need not exist. An
  // empty path equals nothing, not even another empty one.
  const Case cases[] = {
      {"/tmp", "/tmp/", true},     {"/tmp/./x/..", "/tmp", true}, {"/tmp", "/TMP", false},
      {"", "", false},             {"/tmp", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(P::IsSamePath(c.a, c.b), c.same) << c.a << " " << c.b;
  EXPECT_TRUE(P::IsSamePath("x", (fs::current_path() / "x").string()));
  EXPECT_TRUE(P::IsRoot("/"));
  EXPECT_TRUE(P::IsRoot("//"));
  EXPECT_FALSE(P::IsRoot("/tmp"));
  EXPECT_FALSE(P::IsRoot(""));
}

TEST(FileSystem, AttributesExistenceAndDriveKinds) {
  TempDir dir;
  const std::string file = dir / ".versteckt";
  std::ofstream(file) << "x";
  EXPECT_TRUE(HasAttribute(TBasaltFileSystem::GetAttributes(dir.path()), faDirectory));
  auto attrs = TBasaltFileSystem::GetAttributes(file);
  // A leading dot in the name is what makes a file hidden.
  EXPECT_TRUE(HasAttribute(attrs, faHidden));
  EXPECT_FALSE(HasAttribute(attrs, faDirectory));
  EXPECT_TRUE(TBasaltFileSystem::Exists(file));
  EXPECT_FALSE(TBasaltFileSystem::Exists(dir / "fehlt"));
  EXPECT_FALSE(TBasaltFileSystem::Exists(""));
  try {
    TBasaltFileSystem::GetAttributes(dir / "fehlt");
    FAIL() << "missing file read";
  } catch (const EBasaltFileSystemError& e) {
    EXPECT_EQ(e.ErrorCode, ENOENT);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message. The 2 in it is ENOENT.
    EXPECT_EQ(e.Message().rfind("Systemfehler (Fehlercode: 2).\r\n", 0), 0u);
  }
  EXPECT_EQ(TBasaltFileSystem::GetDriveKind("relativ/x"), TBasaltFileSystem::GetDriveKind("."));
  // For a path that does not exist yet, the nearest existing folder above it decides.
  EXPECT_EQ(TBasaltFileSystem::GetDriveKind(dir / "noch/nicht/da"),
            TBasaltFileSystem::GetDriveKind(dir.path()));
  if (fs::exists("/dev/shm")) {
    EXPECT_EQ(TBasaltFileSystem::GetDriveKind("/dev/shm"), dkRamDisk);
  }
}

TEST(FileSystem, ForceDirectoriesCreatesEveryParent) {
  TempDir dir;
  TBasaltFileSystem::ForceDirectories(dir / "a/b/c/");
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  // Existing folders, the root and an empty path are accepted without an error.
  TBasaltFileSystem::ForceDirectories(dir / "a/b");
  TBasaltFileSystem::ForceDirectories("/");
  TBasaltFileSystem::ForceDirectories("");
  std::ofstream(dir / "datei") << "x";
  // A plain file in the place of a parent folder cannot be passed, so this throws.
  EXPECT_THROW(TBasaltFileSystem::ForceDirectories(dir / "datei/unter"), EBasaltFileSystemError);
}

TEST(Folders, DeleteDirectoryRemovesHiddenFilesAndNeverFollowsLinks) {
  TempDir dir, outside;
  std::ofstream(outside / "wertvoll") << "bleibt";
  fs::create_directories(dir / "plan/sub/.tief");
  std::ofstream(dir / "plan/.versteckt") << "x";
  std::ofstream(dir / "plan/sub/.tief/datei") << "x";
  std::ofstream(dir / "plan/sub/nur-lesen") << "x";
  // Without write permission on the folder, its entries cannot be removed by an ordinary user.
  // Deletion has to restore that permission first to reach nur-lesen and the files in .tief.
  fs::permissions(dir / "plan/sub", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory_symlink(outside.path(), dir / "plan/link");
  fs::create_symlink(outside / "wertvoll", dir / "plan/dateilink");

  EXPECT_TRUE(IsDirectory(dir / "plan"));
  // With false the files and links go at all levels, while the folders stay. Links are removed as
  // entries, so the file outside that they lead to is untouched.
  EXPECT_TRUE(DeleteDirectory(dir / "plan", false));
  EXPECT_TRUE(fs::is_directory(dir / "plan/sub/.tief")) << "folders stay without RemoveFolder";
  EXPECT_FALSE(fs::exists(dir / "plan/.versteckt"));
  EXPECT_FALSE(fs::exists(dir / "plan/sub/.tief/datei"));
  EXPECT_FALSE(fs::exists(dir / "plan/sub/nur-lesen"));
  EXPECT_FALSE(fs::is_symlink(dir / "plan/link"));
  EXPECT_TRUE(fs::exists(outside / "wertvoll"));

  fs::create_directory_symlink(outside.path(), dir / "verweis");
  // The trailing separator would make the system follow the link to the folder behind it, so it
  // has to be stripped before the check for a link.
  EXPECT_FALSE(DeleteDirectory(dir / "verweis/", true)) << "a link to a folder is not a folder to empty";
  EXPECT_TRUE(fs::exists(outside / "wertvoll"));

  EXPECT_TRUE(DeleteDirectory(dir / "plan/", true));
  EXPECT_FALSE(fs::exists(dir / "plan"));
  // The folder is already gone, which is reported as false and not as an exception.
  EXPECT_FALSE(DeleteDirectory(dir / "plan", true));
  EXPECT_FALSE(IsDirectory(outside / "wertvoll"));
  EXPECT_FALSE(IsDirectory(""));
}

TEST(URI, LocalPathsAndUrls) {
  TBasaltURI local("/srv/updates/info.xml");
  EXPECT_TRUE(local.IsLocal());
  EXPECT_EQ(local.GetURI(), "/srv/updates/info.xml");
  EXPECT_EQ(local.Host, "");

  struct Case { const char* text; const char* protocol; const char* host; const char* port;
                const char* path; const char* document; const char* params; };
  // Path runs up to and including the last slash, Document is what follows it, and Params is the
  // text after the question mark, without the fragment. A URL with only a host gets the path /.
  // The port stays empty if none is given.
  const Case cases[] = {
      {"ftp://user:pw@ftp.example.org:2121/pub/tessera/info.xml", "ftp", "ftp.example.org", "2121",
       "/pub/tessera/", "info.xml", ""},
      {"https://www.example.org/update/info.xml?v=5#neu", "https", "www.example.org", "",
       "/update/", "info.xml", "v=5"},
      {"http://example.org", "http", "example.org", "", "/", "", ""},
  };
  for (const auto& c : cases) {
    TBasaltURI uri(c.text);
    EXPECT_FALSE(uri.IsLocal()) << c.text;
    EXPECT_EQ(uri.Protocol, c.protocol);
    EXPECT_EQ(uri.Host, c.host);
    EXPECT_EQ(uri.Port, c.port);
    EXPECT_EQ(uri.Path, c.path);
    EXPECT_EQ(uri.Document, c.document);
    EXPECT_EQ(uri.Params, c.params);
  }
  TBasaltURI ftp(cases[0].text);
  EXPECT_EQ(ftp.Username, "user");
  EXPECT_EQ(ftp.Password, "pw");
  // Putting the parts together again gives the original text, including the user name, password
  // and port.
  EXPECT_EQ(ftp.GetURI(), cases[0].text);
  // The fragment #neu is not in Params, yet it must come back here.
  EXPECT_EQ(TBasaltURI(cases[1].text).GetURI(), cases[1].text);
  // The object is used a second time, so parts of the earlier URL must not remain.
  ftp.SetURI("/lokal");
  EXPECT_TRUE(ftp.IsLocal());
  EXPECT_EQ(ftp.Host, "") << "a local path clears the URL parts";
}

}  // namespace tessera
