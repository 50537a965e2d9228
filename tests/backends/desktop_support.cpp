/*
 * Runs programs without a shell under a time limit, and builds on that a private session bus and a
 * private X screen that tests can drive and look at. A session has to be started before anything
 * is launched on it; input and window queries go out through short xdotool runs, while pixels come
 * from the server's framebuffer file. The same executable also serves as the program under test:
 * with two environment variables set, a static initializer shows a small form that logs its
 * events, then exits before main.
 */
#include "tests/backends/desktop_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backends/backend_select.h"
#include "platform/controls/application.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/system/sysutils.h"

extern char** environ;

namespace plat::test {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// The environment block of a child: ours with `env` applied (an empty value
// removes the variable).
std::vector<std::string> ChildEnvironment(const TEnvironment& env) {
  // Inherited variables that `env` names are left out here and added below, so the child doesn't
  // get the old value next to the new one.
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [k, v] : env) replaced = replaced || k == name;
    if (!replaced) out.push_back(entry);
  }
  for (const auto& [k, v] : env)
    if (!v.empty()) out.push_back(k + "=" + v);
  return out;
}

// fork + exec without a shell. `outFd` >= 0 becomes the child's stdout;
// `keepFd` stays open across exec. The child dies with the test process.
pid_t Spawn(const std::vector<std::string>& argv, const TEnvironment& env, int outFd, int keepFd = -1,
            int errFd = -1) {
  // The strings and pointer arrays are built before the fork, so the child needs no allocation
  // between fork and exec. The pointers borrow from `argv` and `envStrings`, which must stay alive
  // until then.
  std::vector<std::string> envStrings = ChildEnvironment(env);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  // The parent leaves here with the child's id, or -1 when fork failed; the rest runs in the
  // child.
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  // dup2 clears close-on-exec on the copy, so these survive the exec though the originals were
  // opened with O_CLOEXEC.
  if (outFd >= 0) dup2(outFd, 1);
  else dup2(null, 1);
  if (errFd >= 0) dup2(errFd, 2);
  // The descriptor keeps its number across exec, so a command line can name it, as Start does for
  // -displayfd.
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
  execvpe(args[0], args.data(), envp.data());
  // Reached only when exec failed. _exit skips the exit handlers and stream buffers copied from
  // the test process.
  _exit(127);
}

// Asks with SIGTERM and allows about a second before SIGKILL. waitpid returns 0 only while the
// child still runs. `pid` ends as -1, so a second call does nothing and can't hit an id given to
// another process since.
void KillAndReap(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  long long end = NowMs() + 1000;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (NowMs() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    SleepMs(10);
  }
  pid = -1;
}

// Goes through unsigned char because a plain char of 0x80 or more may be negative and would set
// the higher bits. Bytes 00 00 04 00 give 1024. The caller makes sure that four bytes are there.
std::uint32_t Be32(const std::string& s, std::size_t at) {
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

}  // namespace

TProgramResult RunProgram(const std::vector<std::string>& argv, const TEnvironment& env, int timeoutMs,
                          bool withErrors) {
  TProgramResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  pid_t pid = Spawn(argv, env, fds[1], -1, withErrors ? fds[1] : -1);
  // Our write end has to go: read reports the end of the output only when no process holds one.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  long long end = NowMs() + timeoutMs;
  char buf[4096];
  for (;;) {
    long long left = end - NowMs();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    // A timeout and an interrupting signal both go back to the top, where the time left is worked
    // out afresh.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.Output.append(buf, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // The clock tells why the loop ended. Past the deadline the program is killed and reaped, and
  // the result keeps the output read so far, with ExitCode still -1.
  if (NowMs() >= end) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return result;
  }
  waitpid(pid, &status, 0);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// ---------------------------------------------------------------- session bus

TSessionBus::~TSessionBus() {
  // The daemon forked away from the process we started, so it is not our child: it can be
  // signalled but not waited for, and the death signal set in Spawn doesn't cover it.
  if (FDaemon > 0) kill(FDaemon, SIGTERM);
  if (!FRuntimeDir.empty()) {
    SleepMs(100);  // the services leave their sockets as they end
    std::error_code ec;
    std::filesystem::remove_all(FRuntimeDir, ec);
  }
}

bool TSessionBus::Start(std::string& why) {
  char dir[] = "/tmp/lc-bus-XXXXXX";
  if (!mkdtemp(dir)) {
    why = std::string("no runtime folder: ") + std::strerror(errno);
    return false;
  }
  // Stored before the daemon is tried, so the destructor removes the folder after a failed start
  // too.
  FRuntimeDir = dir;
  // The daemon forks and prints its address and process id, then lets go of
  // the pipe: the call returns at once.
  TProgramResult r = RunProgram({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"},
                                {{"XDG_RUNTIME_DIR", FRuntimeDir}}, 10000, true);
  std::istringstream lines(r.Output);
  std::string address, pid;
  std::getline(lines, address);
  std::getline(lines, pid);
  // Errors share the pipe, so a complaint may stand where the address belongs; the prefix test
  // catches that, and the output then becomes the reason.
  if (r.ExitCode != 0 || address.rfind("unix:", 0) != 0 || pid.empty()) {
    why = "dbus-daemon did not start: " + r.Output.substr(0, 300);
    return false;
  }
  FAddress = address;
  FDaemon = static_cast<pid_t>(std::stol(pid));
  return true;
}

// ---------------------------------------------------------------- session

TDesktopSession::~TDesktopSession() { Stop(); }

// The program goes before the server, so it doesn't lose its display while running. Each step
// resets its field, so a failed Start can call this and the destructor can call it again.
void TDesktopSession::Stop() {
  KillAndReap(FProgram);
  KillAndReap(FServer);
  if (!FDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
    FDir.clear();
  }
}

bool TDesktopSession::Start(std::string& why, int width, int height) {
  char dir[] = "/tmp/lc-desktop-XXXXXX";
  if (!mkdtemp(dir)) {
    why = "no scratch folder";
    return false;
  }
  FDir = dir;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = "no pipe";
    return false;
  }
  int log = open((FDir + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // -displayfd: the server picks a free display itself and writes its number
  // once it accepts connections, so there is no guessing and no race.
  // -noreset: by default the server resets whenever its last client leaves,
  // and a program connecting during the reset is refused. The tests poll
  // with short-lived xdotool clients, and SDL itself opens and closes a
  // probing connection just before its real one: without it a program on a
  // loaded machine now and then finds no display and runs without windows.
  std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-screen", "0",
                                std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp", "-fbdir", FDir};
  FServer = Spawn(argv, {}, log, fds[1], log);
  // With our copy closed, a server that dies early shows as end of file instead of using up the
  // five seconds.
  close(fds[1]);
  if (log >= 0) close(log);
  std::string number;
  long long end = NowMs() + 5000;
  // The number may arrive in pieces, so reading goes on to the newline: "99\n" becomes display
  // ":99".
  while (FServer > 0 && number.find('\n') == std::string::npos) {
    long long left = end - NowMs();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char c[16];
    ssize_t n = read(fds[0], c, sizeof c);
    if (n <= 0) break;
    number.append(c, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (FServer <= 0 || number.empty()) {
    // Read before Stop, which deletes the folder the log lies in.
    std::string reason = ReadFile(FDir + "/xvfb.log");
    why = "Xvfb did not start" + (reason.empty() ? std::string() : ": " + reason.substr(0, 300));
    Stop();
    return false;
  }
  FDisplay = ":" + number;
  return true;
}

bool TDesktopSession::Launch(const std::vector<std::string>& argv, const TEnvironment& env) {
  KillAndReap(FProgram);
  // SDL picks its video driver itself, as it does for a user.
  TEnvironment all{{"DISPLAY", FDisplay}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  all.insert(all.end(), env.begin(), env.end());
  // Passing 2 leaves the program's errors on the test's own stderr; its stdout goes to /dev/null.
  FProgram = Spawn(argv, all, -1, -1, 2);
  return FProgram > 0;
}

std::optional<int> TDesktopSession::WaitExit(int timeoutMs) {
  if (FProgram <= 0) return std::nullopt;
  int status = 0;
  bool ended = WaitFor([&] { return waitpid(FProgram, &status, WNOHANG) == FProgram; }, timeoutMs);
  if (!ended) return std::nullopt;
  // waitpid has collected the child, so its id may be used again; forgetting it keeps Stop from
  // signalling a stranger.
  FProgram = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> TDesktopSession::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Only stdout is collected, so a message on stderr can't be taken for an id or a title.
  TProgramResult r = RunProgram(argv, {{"DISPLAY", FDisplay}}, 3000);
  if (r.ExitCode != 0) return std::nullopt;
  return r.Output;
}

std::string TDesktopSession::FindWindow(const std::string& title, int timeoutMs) {
  std::string id;
  // The first search runs whatever the timeout. `id` stays empty until a window matches, so the
  // result of the wait itself isn't needed.
  WaitFor(
      [&] {
        // Anchored, with the title's regex characters escaped.
        std::string pattern = "^";
        // "Form designer - (new form) *" becomes "^Form designer - \(new form\) \*$"; unescaped,
        // the brackets and the star would act as regex syntax and the title wouldn't match.
        for (char c : title) {
          if (std::strchr(".[]()*+?^$|\\{}", c)) pattern += '\\';
          pattern += c;
        }
        pattern += "$";
        auto out = Xdotool({"search", "--onlyvisible", "--name", pattern});
        if (!out || out->empty()) return false;
        // Ids come one to a line; the first is taken when several windows share the title.
        id = out->substr(0, out->find('\n'));
        return !id.empty();
      },
      timeoutMs);
  return id;
}

std::string TDesktopSession::WindowName(const std::string& window) {
  auto out = Xdotool({"getwindowname", window});
  if (!out) return {};
  std::string s = *out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

TRect TDesktopSession::Geometry(const std::string& window) {
  auto out = Xdotool({"getwindowgeometry", "--shell", window});
  if (!out) return {};
  int x = 0, y = 0, w = 0, h = 0;
  std::istringstream in(*out);
  std::string line;
  // Lines read NAME=value, such as WIDTH=320; names other than the four below are passed over.
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq);
    int v = std::atoi(line.c_str() + eq + 1);
    if (k == "X") x = v;
    else if (k == "Y") y = v;
    else if (k == "WIDTH") w = v;
    else if (k == "HEIGHT") h = v;
  }
  return Bounds(x, y, w, h);
}

bool TDesktopSession::Click(const std::string& window, int x, int y, int button) {
  // Coordinates are relative to the window, and one xdotool run does both the move and the click.
  return Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                  std::to_string(button)})
      .has_value();
}

bool TDesktopSession::Focus(const std::string& window) {
  // The session starts no window manager, so a test gives the focus itself before Type or Key.
  // --sync waits until the focus has changed.
  return Xdotool({"windowfocus", "--sync", window}).has_value();
}

bool TDesktopSession::Type(const std::string& text) {
  // After "--" a text that begins with a dash is typed, not read as an option.
  return Xdotool({"type", "--delay", "30", "--", text}).has_value();
}

bool TDesktopSession::Key(const std::string& keyName) { return Xdotool({"key", "--", keyName}).has_value(); }

bool TDesktopSession::Resize(const std::string& window, int width, int height) {
  // True means the request went out, not that the program has handled it: callers poll for the
  // effect.
  return Xdotool({"windowsize", window, std::to_string(width), std::to_string(height)}).has_value();
}

std::unique_ptr<TBitmap> TDesktopSession::Screenshot() {
  // The server keeps its screen in this file as an XWD image: header fields
  // are big-endian 32-bit words.
  std::string f = ReadFile(FDir + "/Xvfb_screen0");
  if (f.size() < 100) return nullptr;
  std::uint32_t headerSize = Be32(f, 0), width = Be32(f, 16), height = Be32(f, 20);
  std::uint32_t byteOrder = Be32(f, 28), bpp = Be32(f, 44), stride = Be32(f, 48);
  std::uint32_t ncolors = Be32(f, 76);
  // Pixels follow the header and a colour table of 12 bytes an entry: a header of 160 and 256
  // entries give 160 + 3072 = 3232. With a stride of 4096, pixel (2, 1) is then at 3232 + 4096 + 8
  // = 7336.
  std::size_t start = headerSize + static_cast<std::size_t>(ncolors) * 12;
  if (bpp != 32 || f.size() < start + static_cast<std::size_t>(stride) * height) return nullptr;
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint32_t* row = bmp->ScanLine(static_cast<int>(y));
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(f.data() + start + y * stride + x * 4);
      // Byte order 0 puts the lowest byte first: 00 80 00 00 reads as 0x008000.
      std::uint32_t v = byteOrder == 0 ? p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24)
                                       : (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
      // The top byte is padding; clearing it lets pixels compare equal to plain 0xRRGGBB values.
      row[x] = v & 0x00FFFFFFu;
    }
  }
  return bmp;
}

std::uint32_t TDesktopSession::Pixel(const std::string& window, int x, int y) {
  TRect g = Geometry(window);
  auto shot = Screenshot();
  int sx = g.Left + x, sy = g.Top + y;
  // Screenshot clears the top byte, so this failure value can't be mistaken for a white pixel.
  if (!shot || sx < 0 || sy < 0 || sx >= shot->GetWidth() || sy >= shot->GetHeight()) return 0xFFFFFFFFu;
  return shot->ScanLine(sy)[sx];
}

// ---------------------------------------------------------------- the child

namespace {

// The file is opened and closed for each line, so a test polling it sees the line at once.
void Log(const std::string& path, const std::string& line) {
  std::ofstream out(path, std::ios::app);
  out << line << '\n';
}

// A form with one coloured pad: a click turns it red and changes the
// caption; typed characters, sizes and the end of the loop are logged;
// Escape closes the form.
int RunChildForm(const std::string& title, const std::string& log) {
  // A static initializer gets no argc and argv, so the backend is chosen from a command line with
  // just a name.
  int argc = 1;
  char name[] = "desktop-child";
  char* argv[] = {name, nullptr};
  TBackendKind kind = SelectBackend(argc, argv);
  Log(log, "backend " + BackendKindName(kind));
  TForm* form = nullptr;
  Application().CreateForm(form);
  int left = 0, top = 0;
  // Both numbers must parse: "123,77" counts 2 and is used, while "123" counts 1 and leaves the
  // form at (0, 0).
  if (const char* at = std::getenv(kChildPositionVariable); at && std::sscanf(at, "%d,%d", &left, &top) == 2)
    form->SetBounds(left, top, 320, 200);
  else
    form->SetBounds(0, 0, 320, 200);
  form->SetColor(clWhite);
  form->SetText(title);
  auto* pad = new TCustomControl(form);
  pad->SetParent(form);
  pad->SetBounds(40, 40, 120, 80);
  pad->SetColor(clGreen);
  // The log line comes last: once a test reads "click", the colour and the caption have been set.
  pad->SetOnClick([=](TObject*) {
    pad->SetColor(clRed);
    form->SetText(title + " clicked");
    Log(log, "click");
  });
  // With a hint asked for, the pad shows it where the mouse rests.
  if (const char* hint = std::getenv(kChildHintVariable); hint && *hint) {
    pad->SetHint(hint);
    pad->SetShowHint(true);
    Application().SetOnShowHint([=](std::string& text, bool&, THintInfo&) { Log(log, "hint " + text); });
  }
  form->SetOnKeyPress([=](TObject*, char32_t& c) { Log(log, "char " + EncodeUtf8(c)); });
  form->SetOnKeyDown([=](TObject*, unsigned short& key, TShiftState) {
    if (key == VK_ESCAPE) form->Close();
  });
  form->SetOnResize([=](TObject*) {
    Log(log, "size " + std::to_string(form->GetWidth()) + " " + std::to_string(form->GetHeight()));
  });
  Application().Run();
  Log(log, "exit");
  TApplication::Reset();
  return 0;
}

// The desktop test starts this executable again as its program under test;
// it then runs the form instead of the tests.
const bool kChildRan = [] {
  // Runs before main, so the child never starts the test framework. Without a title or a log path
  // it returns and the tests run as usual.
  const char* title = std::getenv(kChildVariable);
  const char* log = std::getenv(kChildLogVariable);
  if (!title || !*title || !log) return false;
  int code = 1;
  try {
    code = RunChildForm(title, log);
  } catch (const std::exception& e) {
    Log(log, std::string("error ") + e.what());
  }
  std::exit(code);
}();

}  // namespace

}  // namespace plat::test
