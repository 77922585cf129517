// Programs the plug-in starts (the desktop's opener, the file dialogs' helpers, JUCE's own theme
// and scale look-ups) must leave a running audio thread alone: a fork() inside the host makes
// every page copy-on-write, and the audio thread then takes a page fault on each page it writes
// next. The audio thread counts its own page faults; a stretch of blocks around the start of a
// program must cost it next to none, however slow the machine. They must also leave the host's
// descriptors and its children alone, and leave no zombie behind.

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkMainMenuHandler.h"
#include "AudioThreadLoop.h"
#include "Deadline.h"
#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "VelkPatches.h"

namespace
{
    // Run on the thread that starts a program through juce::ChildProcess, right before the
    // program is spawned: the pipe for its output is open at both ends in this process then.
    std::atomic<const std::function<void()>*> beforeSpawn { nullptr };
}

// JUCE's ChildProcess starts programs with posix_spawnp; this stand-in lets a test act inside
// that window, which a host thread could otherwise only hit by chance.
extern "C" int posix_spawnp (pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                             const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    using Spawn = int (*) (pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                           char* const[], char* const[]);
    static const auto next = reinterpret_cast<Spawn> (dlsym (RTLD_NEXT, "posix_spawnp"));

    if (next == nullptr)
        return ENOSYS;

    if (const auto* hook = beforeSpawn.load())
        (*hook)();

    return next (pid, file, actions, attributes, argv, envp);
}

namespace
{
    // Blocks that must run after a program was started before the count is read: the delay
    // lines and reverbs write a few hundred pages in them.
    constexpr int blocksAfterStart = 64;

    // Faults a quiet stretch may still show (the kernel's own housekeeping).
    constexpr long faultSlack = 20;

    long minorFaultsOfThisThread()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }

    // Sets an environment variable for the scope and puts the old value back.
    class ScopedEnvironment
    {
    public:
        ScopedEnvironment (const char* nameToUse, const juce::String& value) : name (nameToUse)
        {
            if (const char* old = std::getenv (name))
                oldValue = juce::String (old), hadValue = true;

            setenv (name, value.toRawUTF8(), 1);
        }

        ~ScopedEnvironment()
        {
            if (hadValue)
                setenv (name, oldValue.toRawUTF8(), 1);
            else
                unsetenv (name);
        }

    private:
        const char* name;
        juce::String oldValue;
        bool hadValue = false;
    };

    // The real processor with delays and reverbs in two bands and a reverb in the master slot, on
    // a host's audio thread that notes its own page faults after every block.
    class AudioRig
    {
    public:
        AudioRig()
        {
            velkpatch::setSlot (processor, 0, 1, velk::fxDelay);
            velkpatch::setSlot (processor, 0, 2, velk::fxReverb);
            velkpatch::setSlot (processor, 1, 1, velk::fxPingPong);
            velkpatch::setSlot (processor, velkpatch::masterSlot, 1, velk::fxReverb);
            processor.prepareToPlay (48000.0, 256);

            loop = std::make_unique<velktest::AudioThreadLoop> (256, [] (juce::Random&) { return 256; },
                                                               [this] (juce::AudioBuffer<float>& block, juce::Random&)
                                                               {
                                                                   processor.processBlock (block, midi);
                                                                   faults = minorFaultsOfThisThread();
                                                               });
        }

        ~AudioRig()
        {
            loop->stop();
            processor.releaseResources();
        }

        // Runs the message loop until the audio thread has run that many more blocks.
        bool runBlocks (int count)
        {
            const int target = loop->blocks + count;
            return velktest::pumpUntil ([&] { return loop->blocks >= target; }, 120000);
        }

        // Waits until the buffers have all been written once: a stretch of blocks with (next to)
        // no page faults.
        bool settle()
        {
            for (int attempt = 0; attempt < 200; ++attempt)
            {
                const long before = faults;

                if (! runBlocks (blocksAfterStart))
                    return false;

                if (faults - before <= faultSlack / 4)
                    return true;
            }

            return false;
        }

        // The audio thread's page faults from just before the action until blocksAfterStart
        // blocks after it.
        template <typename Action>
        long faultsAround (Action&& action)
        {
            const long before = faults;
            action();
            EXPECT_TRUE (runBlocks (blocksAfterStart));
            return faults - before;
        }

        velktest::ScopedTempHome home; // first: the processor reads the settings file
        VelkvornixAudioProcessor processor;
        juce::MidiBuffer midi;
        std::atomic<long> faults { 0 };
        std::unique_ptr<velktest::AudioThreadLoop> loop;
    };

    juce::String runChild (const juce::StringArray& command, int flags, juce::uint32* exitCode = nullptr)
    {
        juce::ChildProcess child;

        if (! child.start (command, flags))
            return "<not started>";

        const auto output = child.readAllProcessOutput();
        EXPECT_TRUE (child.waitForProcessToFinish (60000));

        if (exitCode != nullptr)
            *exitCode = child.getExitCode();

        return output;
    }

    // The state letter of pid ('S', 'Z', ...) while it is a child of this process that nobody has
    // reaped yet, else 0.
    char unreapedChildState (pid_t pid)
    {
        std::ifstream in ("/proc/" + std::to_string (pid) + "/stat");
        std::string stat;
        std::getline (in, stat);

        // "pid (name) state ppid ...": the name may hold spaces and brackets
        const auto nameEnd = stat.rfind (')');

        if (nameEnd == std::string::npos)
            return 0;

        char state = 0;
        int parent = 0;

        if (std::sscanf (stat.c_str() + nameEnd + 1, " %c %d", &state, &parent) != 2 || parent != getpid())
            return 0;

        return state;
    }

    // A program that notes its pid in a file, then runs until the test writes a line to its FIFO.
    class HeldProgram
    {
    public:
        HeldProgram (const juce::File& dir, const juce::String& name)
            : fifo (dir.getChildFile (name + ".fifo")), pidFile (dir.getChildFile (name + ".pid"))
        {
            EXPECT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
        }

        // A test that stopped early leaves no program waiting for ever.
        ~HeldProgram()
        {
            if (! released && pidFile.existsAsFile())
                ::kill ((pid_t) pidFile.loadFileAsString().getIntValue(), SIGKILL);
        }

        // sh's $1 and $2 are the files, so no path is ever quoted for the shell
        juce::StringArray command() const
        {
            return { "/bin/sh", "-c", "echo $$ > \"$1.part\" && mv \"$1.part\" \"$1\" && read x < \"$2\"",
                     "sh", pidFile.getFullPathName(), fifo.getFullPathName() };
        }

        // The script's text for a stand-in program on PATH.
        juce::String script() const
        {
            return "#!/bin/sh\necho $$ > '" + pidFile.getFullPathName() + ".part'\n"
                   "mv '" + pidFile.getFullPathName() + ".part' '" + pidFile.getFullPathName() + "'\n"
                   "read x < '" + fifo.getFullPathName() + "'\n";
        }

        // Waits until the program has noted its pid.
        pid_t waitForPid() const
        {
            EXPECT_TRUE (velktest::pumpUntil ([&] { return pidFile.existsAsFile(); }, 60000)) << pidFile.getFullPathName();
            return (pid_t) pidFile.loadFileAsString().getIntValue();
        }

        // Lets the program end; opening the FIFO waits for the program to open its end.
        void release()
        {
            velktest::ScopedDeadline deadline ("opening " + fifo.getFullPathName().toStdString(), 60000);
            const int fd = open (fifo.getFullPathName().toRawUTF8(), O_WRONLY);
            ASSERT_GE (fd, 0);
            released = write (fd, "\n", 1) == 1;
            EXPECT_TRUE (released);
            close (fd);
        }

        const juce::File fifo, pidFile;
        bool released = false;
    };

    // Starts a program the way a host does for a helper of its own: a plain posix_spawn that
    // closes nothing, from a thread other than the plug-in's.
    pid_t startAsTheHostWould (const juce::StringArray& command)
    {
        pid_t pid = 0;

        std::thread host ([&]
        {
            std::vector<char*> argv;

            for (auto& arg : command)
                argv.push_back (const_cast<char*> (arg.toRawUTF8()));

            argv.push_back (nullptr);

            if (posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
                pid = 0;
        });

        host.join();
        return pid;
    }

    // What descriptor fd of process pid refers to ("pipe:[123]", a path, ...).
    std::string descriptorTarget (pid_t pid, int fd)
    {
        const auto link = "/proc/" + std::to_string (pid) + "/fd/" + std::to_string (fd);
        char target[256] = {};
        const auto length = readlink (link.c_str(), target, sizeof (target) - 1);
        return length > 0 ? std::string (target, (size_t) length) : std::string();
    }

    // The descriptors of process pid that refer to target.
    std::string descriptorsReferringTo (pid_t pid, const std::string& target)
    {
        std::string found;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/" + juce::String (pid) + "/fd"),
                                                                false, "*", juce::File::findFilesAndDirectories))
        {
            const int fd = entry.getFile().getFileName().getIntValue();

            if (descriptorTarget (pid, fd) == target)
                found += " " + std::to_string (fd);
        }

        return found;
    }

    // Forks this process the way a host starts a helper that runs code of its own, and has the
    // copy call exit(), which runs the static destructors of every library in it. Returns how
    // the copy ended; a copy still in exit() a minute later hangs, and its alarm ends it.
    std::string howAForkedCopyEnds()
    {
        std::fflush (nullptr); // or the copy writes this process's buffered output once more

        const pid_t pid = fork();

        if (pid == 0)
        {
            alarm (60);
            std::exit (0);
        }

        if (pid < 0)
            return "fork failed";

        int status = 0;

        while (waitpid (pid, &status, 0) < 0)
            if (errno != EINTR)
                return "waitpid failed";

        if (WIFEXITED (status))
            return "exit " + std::to_string (WEXITSTATUS (status));

        if (WIFSIGNALED (status))
            return "signal " + std::to_string (WTERMSIG (status));

        return "status " + std::to_string (status);
    }
}

// Starting programs without fork keeps what JUCE's ChildProcess promises: the output it was
// asked to capture, exit codes, kill, and no start for a program that cannot run.
TEST (ChildProcess, CapturesTheStreamsAskedForAndReturnsExitCodes)
{
    const juce::String script = "echo out; echo err >&2; exit 3";
    const std::pair<int, const char*> cases[] = {
        { juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr, "out\nerr\n" },
        { juce::ChildProcess::wantStdOut, "out\n" },
        { juce::ChildProcess::wantStdErr, "err\n" },
        { 0, "" },
    };

    for (auto [flags, expected] : cases)
    {
        juce::uint32 exitCode = 0;
        EXPECT_EQ (runChild ({ "/bin/sh", "-c", script }, flags, &exitCode), expected) << flags;
        EXPECT_EQ (exitCode, 3u) << flags;
    }

    // a program found on PATH, and the whole command line as one string
    juce::uint32 exitCode = 1;
    EXPECT_EQ (runChild ({ "sh", "-c", "echo hi" }, juce::ChildProcess::wantStdOut, &exitCode), "hi\n");
    EXPECT_EQ (exitCode, 0u);

    juce::ChildProcess line;
    ASSERT_TRUE (line.start ("/bin/echo a b", juce::ChildProcess::wantStdOut));
    EXPECT_EQ (line.readAllProcessOutput(), "a b\n");

    // a program that is not there, or cannot be run, does not start
    const juce::TemporaryFile notAProgram;
    ASSERT_TRUE (notAProgram.getFile().replaceWithText ("echo never\n"));
    juce::ChildProcess missing;
    EXPECT_FALSE (missing.start (juce::StringArray { "velk-no-such-program-on-path" }));
    EXPECT_FALSE (missing.start (juce::StringArray { notAProgram.getFile().getFullPathName() }));
    EXPECT_FALSE (missing.isRunning());

    // a running program reports so until it is killed
    juce::ChildProcess sleeper;
    ASSERT_TRUE (sleeper.start (juce::StringArray { "/bin/sleep", "60" }));
    EXPECT_TRUE (sleeper.isRunning());
    EXPECT_TRUE (sleeper.kill());
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! sleeper.isRunning(); }, 60000));
}

// A finished program's exit code stays what it was however often the program is asked about.
TEST (ChildProcess, ExitCodeOfAFinishedProgramHolds)
{
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { "/bin/sh", "-c", "exit 3" }, 0));
    ASSERT_TRUE (child.waitForProcessToFinish (60000));
    EXPECT_FALSE (child.isRunning());
    EXPECT_EQ (child.getExitCode(), 3u);
    EXPECT_FALSE (child.isRunning());
    EXPECT_EQ (child.getExitCode(), 3u);
}

// Threads that start programs and read their output at the same time each get exactly their own
// program's output, and a host thread that opens and reads a file meanwhile keeps it: a pipe's
// descriptor is closed once, so a number another thread was handed in between is never closed
// under it.
TEST (ChildProcess, ThreadsStartingProgramsReadTheirOwnOutput)
{
    constexpr int threadCount = 8, runsPerThread = 100;
    std::mutex wrongLock;
    std::vector<std::string> wrong;
    std::vector<std::thread> threads;

    const juce::TemporaryFile hostFile;
    ASSERT_TRUE (hostFile.getFile().replaceWithText ("host", false, false, "\n"));
    std::atomic<bool> programsDone { false };
    int hostReads = 0, hostFilesLost = 0;

    std::thread host ([&]
    {
        while (! programsDone)
        {
            const int fd = open (hostFile.getFile().getFullPathName().toRawUTF8(), O_RDONLY);
            char text[4] = {};
            const bool readOk = fd >= 0 && pread (fd, text, sizeof (text), 0) == 4 && std::string (text, 4) == "host";

            // EBADF: someone else closed it
            if (! readOk || close (fd) != 0)
                ++hostFilesLost;

            ++hostReads;
        }
    });

    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back ([&, t]
        {
            for (int i = 0; i < runsPerThread; ++i)
            {
                const juce::String text = juce::String (t) + "-" + juce::String (i);
                juce::ChildProcess child;
                juce::String output = "<not started>";

                if (child.start (juce::StringArray { "/bin/echo", text }, juce::ChildProcess::wantStdOut))
                    output = child.readAllProcessOutput();

                if (output != text + "\n")
                {
                    std::lock_guard<std::mutex> lock (wrongLock);
                    wrong.push_back (text.toStdString() + " read \"" + output.toStdString() + "\"");
                }
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    programsDone = true;
    host.join();

    EXPECT_EQ (hostFilesLost, 0) << "of " << hostReads;
    EXPECT_TRUE (wrong.empty()) << wrong.size() << " of " << threadCount * runsPerThread
                                << " wrong, the first: " << wrong.front();
}

// A program a host thread starts while the plug-in's pipe is open gets none of it (a host starts
// its own with a plain posix_spawn or fork/exec, which closes nothing). With the write end it
// would keep the plug-in's read of its own program's output waiting until it ended too; with
// the read end, the plug-in's program would block on a full pipe, not end, once nobody read it.
TEST (ChildProcess, ProgramsTheHostStartsGetNoneOfThePipe)
{
    velktest::ScopedTempHome home;

    // the host's program starts while the plug-in's starts (both ends of the pipe are in this
    // process then), or while it runs
    for (const bool duringStart : { true, false })
    {
        const juce::String when = duringStart ? "during-start" : "while-running";
        HeldProgram own (home.home, when + "-own"), hosts (home.home, when + "-hosts");
        pid_t hostsPid = 0;

        juce::ChildProcess child;
        auto command = own.command();
        command.set (2, command[2] + " && echo out");
        {
            const std::function<void()> startHosts = [&] { hostsPid = startAsTheHostWould (hosts.command()); };

            if (duringStart)
                beforeSpawn = &startHosts;

            const bool started = child.start (command, juce::ChildProcess::wantStdOut);
            beforeSpawn = nullptr;
            ASSERT_TRUE (started) << when;
        }

        const pid_t ownPid = own.waitForPid();

        if (! duringStart)
            hostsPid = startAsTheHostWould (hosts.command());

        ASSERT_GT (hostsPid, 0) << when;
        EXPECT_EQ (hosts.waitForPid(), hostsPid) << when;

        const auto pipe = descriptorTarget (ownPid, STDOUT_FILENO);
        EXPECT_EQ (pipe.rfind ("pipe:", 0), 0u) << pipe;
        EXPECT_EQ (descriptorsReferringTo (hostsPid, pipe), "") << "the host's program holds " << pipe << ", " << when;

        // read on a thread: without an end for it, a read the host's program holds up would hang
        own.release();
        std::promise<juce::String> output;
        auto outputRead = output.get_future();
        std::thread reader ([&] { output.set_value (child.readAllProcessOutput()); });
        const bool readEnded = outputRead.wait_for (std::chrono::seconds (60)) == std::future_status::ready;

        hosts.release();
        reader.join();
        EXPECT_TRUE (readEnded) << "the read of the plug-in's program's output waited for the host's program, " << when;
        EXPECT_EQ (outputRead.get(), "out\n") << when;
        EXPECT_TRUE (child.waitForProcessToFinish (60000)) << when;

        int status = 0;
        EXPECT_EQ (waitpid (hostsPid, &status, 0), hostsPid) << when;
    }
}

// A host may run with some of its standard streams closed (started by a desktop or a service
// manager). The pipe for a program's output then takes the lowest free descriptors, among 0 to 2,
// and the program's output and errors must still all arrive through it.
TEST (ChildProcess, OutputArrivesWhereTheHostClosedItsStandardStreams)
{
    // Closes the descriptors for its scope and puts them back.
    class ClosedStreams
    {
    public:
        explicit ClosedStreams (std::initializer_list<int> fds)
        {
            for (const int fd : fds)
            {
                saved.emplace_back (fd, fcntl (fd, F_DUPFD_CLOEXEC, 10));
                close (fd);
            }
        }

        ~ClosedStreams()
        {
            for (const auto& [fd, copy] : saved)
            {
                dup2 (copy, fd);
                close (copy);
            }
        }

    private:
        std::vector<std::pair<int, int>> saved;
    };

    struct Case { std::initializer_list<int> closed; const char* what; };
    const Case cases[] = {
        { { 0, 1 }, "stdin and stdout" },
        { { 0, 2 }, "stdin and stderr" },
        { { 1, 2 }, "stdout and stderr" },
    };

    for (const auto& c : cases)
    {
        bool started = false, finished = false;
        juce::String output;
        {
            const ClosedStreams closed (c.closed); // put back once the program's object has gone
            juce::ChildProcess child;
            started = child.start (juce::StringArray { "/bin/sh", "-c", "echo out; echo err >&2" });
            output = started ? child.readAllProcessOutput() : juce::String();
            finished = started && child.waitForProcessToFinish (60000);
        }

        ASSERT_TRUE (started) << c.what;
        EXPECT_EQ (output, juce::String ("out\nerr\n")) << c.what;
        EXPECT_TRUE (finished) << c.what;
    }
}

// A program that outlives its ChildProcess (gsettings when the editor first opens on a slow
// machine), or that ended while nobody asked, is reaped once it ends; a child this process
// started some other way is left to whoever started it.
TEST (ChildProcess, ProgramsThatOutliveTheirObjectLeaveNoZombie)
{
    velktest::ScopedTempHome home;

    pid_t othersChild = 0;
    char* const trueArgs[] = { const_cast<char*> ("/bin/true"), nullptr };
    ASSERT_EQ (posix_spawn (&othersChild, "/bin/true", nullptr, nullptr, trueArgs, environ), 0);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return unreapedChildState (othersChild) == 'Z'; }, 60000));

    for (const bool endsBeforeObjectGoes : { false, true })
    {
        std::vector<std::unique_ptr<HeldProgram>> programs;
        std::vector<pid_t> pids;

        for (int i = 0; i < 3; ++i)
        {
            programs.push_back (std::make_unique<HeldProgram> (home.home, juce::String ((int) endsBeforeObjectGoes) + "-" + juce::String (i)));
            juce::ChildProcess child;
            ASSERT_TRUE (child.start (programs.back()->command(), juce::ChildProcess::wantStdOut));
            pids.push_back (programs.back()->waitForPid());

            if (endsBeforeObjectGoes)
            {
                programs.back()->release();
                ASSERT_TRUE (velktest::pumpUntil ([&] { return unreapedChildState (pids.back()) == 'Z'; }, 60000));
            }
        }

        for (auto& program : programs)
            if (! endsBeforeObjectGoes)
                program->release();

        auto unreaped = [&]
        {
            juce::String left;

            for (auto pid : pids)
                if (const char state = unreapedChildState (pid))
                    left << " " << (int) pid << " (" << state << ")";

            return left;
        };

        EXPECT_TRUE (velktest::pumpUntil ([&] { return unreaped().isEmpty(); }, 60000))
            << "not reaped:" << unreaped() << ", ended before its object went: " << endsBeforeObjectGoes;
    }

    int status = 0;
    EXPECT_EQ (waitpid (othersChild, &status, WNOHANG), othersChild);
}

// A host may fork a copy of itself that runs code of its own and ends with exit(), whose static
// destructors include the plug-in's: the copy must end whatever the reaper was doing at the fork,
// though the copy has none of its thread. The reaper's states follow one another: never used
// (when the test runs in a process of its own, as ctest runs it), idle after reaping a program,
// then waiting for a program still running.
TEST (ChildProcess, ForkedCopyOfTheHostEndsWhateverTheReaperIsDoing)
{
    velktest::ScopedTempHome home;

    for (const juce::String state : { "never used", "idle", "a program pending" })
    {
        std::unique_ptr<HeldProgram> program;
        pid_t pid = 0;

        if (state != "never used")
        {
            program = std::make_unique<HeldProgram> (home.home, state.removeCharacters (" "));
            {
                juce::ChildProcess child;
                ASSERT_TRUE (child.start (program->command(), 0));
                pid = program->waitForPid(); // still running when its object goes
            }

            if (state == "idle")
            {
                program->release();
                ASSERT_TRUE (velktest::pumpUntil ([&] { return unreapedChildState (pid) == 0; }, 60000));
            }
        }

        EXPECT_EQ (howAForkedCopyEnds(), "exit 0") << "the reaper: " << state;

        if (state == "a program pending")
        {
            program->release();
            EXPECT_TRUE (velktest::pumpUntil ([&] { return unreapedChildState (pid) == 0; }, 60000))
                << "not reaped after the fork";
        }
    }
}

// Open Preset Folder and the menu's links start the desktop's opener: the last one is reaped
// once it ends, though nothing starts another.
TEST (ChildProcess, OpenerLeavesNoZombie)
{
    velktest::ScopedTempHome home;
    const auto bin = home.home.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory().wasOk());
    HeldProgram opener (home.home, "opener");
    const auto fake = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (fake.replaceWithText (opener.script(), false, false, "\n"));
    ASSERT_TRUE (fake.setExecutePermission (true));
    ScopedEnvironment path ("PATH", bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH")));

    VelkMainMenuHandler handler;
    ASSERT_TRUE (handler.openWithSystem (home.presetFolder().getFullPathName()));
    const pid_t pid = opener.waitForPid();
    opener.release();

    EXPECT_TRUE (velktest::pumpUntil ([&] { return unreapedChildState (pid) == 0; }, 60000))
        << "the opener's state: " << juce::String::charToString (unreapedChildState (pid));
}

// Open Preset Folder and the menu's web pages start the desktop's opener (a stand-in here).
TEST (ChildProcessAudio, OpenerLeavesTheAudioThreadsPagesAlone)
{
    AudioRig rig;
    const auto bin = rig.home.home.getChildFile ("bin");
    const auto ran = rig.home.home.getChildFile ("opener-ran");
    ASSERT_TRUE (bin.createDirectory().wasOk());
    const auto fake = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (fake.replaceWithText ("#!/bin/sh\ntouch '" + ran.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (fake.setExecutePermission (true));
    ScopedEnvironment path ("PATH", bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH")));

    VelkMainMenuHandler handler;
    ASSERT_TRUE (rig.settle()) << "the audio thread never ran a stretch without page faults";

    const long faults = rig.faultsAround ([&]
    {
        EXPECT_TRUE (handler.openWithSystem (rig.home.presetFolder().getFullPathName()));
        EXPECT_TRUE (velktest::pumpUntil ([&] { return ran.existsAsFile(); }, 60000));
    });

    EXPECT_LE (faults, faultSlack);
    EXPECT_EQ (rig.loop->nonFiniteBlocks, 0);
}

// The editor's first opening in a process creates JUCE's desktop, which asks gsettings for the
// theme name where no XSettings daemon publishes it (Xvfb runs none). That happens once per
// process, so the test runs itself again in a fresh one.
TEST (EditorFirstOpening, LeavesTheAudioThreadsPagesAlone)
{
    constexpr const char* childMode = "VELK_TEST_FIRST_EDITOR_OPENING";

    if (std::getenv (childMode) == nullptr)
    {
        const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        juce::String output;
        juce::uint32 exitCode = 1;
        {
            ScopedEnvironment mode (childMode, "1");
            output = runChild ({ self.getFullPathName(), "--gtest_filter=EditorFirstOpening.LeavesTheAudioThreadsPagesAlone" },
                               juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr, &exitCode);
        }

        if (output.contains ("[  SKIPPED ]"))
            GTEST_SKIP() << output;

        EXPECT_EQ (exitCode, 0u) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
        return;
    }

    if (! juce::File ("/usr/bin/gsettings").existsAsFile())
        GTEST_SKIP() << "no /usr/bin/gsettings: JUCE starts nothing when the editor opens";

    AudioRig rig;
    ASSERT_TRUE (rig.settle()) << "the audio thread never ran a stretch without page faults";

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    const long faults = rig.faultsAround ([&]
    {
        editor.reset (rig.processor.createEditor());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return editor->isShowing(); }, 60000));
    });

    EXPECT_LE (faults, faultSlack);
    EXPECT_EQ (rig.loop->nonFiniteBlocks, 0);
    editor.reset();
}
