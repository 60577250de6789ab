// The quorin-math tool: one call, the demonstration, and every kind of bad usage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// One run of the tool as run_tool reports it. A status of -1 means the run gave no exit status, so
// it can equal none of the 0, 1 and 2 the tests compare with.
struct run_result {
  int status;
  std::string output;  // stdout and stderr together
};

// The tool run by the shell with arguments and then redirections (standard error joins
// standard output first, so that a redirection of standard output leaves it in the pipe).
run_result run_tool(const std::string& arguments, const std::string& redirections = "") {
  // The arguments go to the shell unquoted, so it splits them as on a command line: `log1pf 1 2`
  // passes two numbers, `log1pf ''` one empty argument, and `--threads ' 2'` keeps its leading
  // space.
  const std::string command =
      std::string(QUORIN_MATH_TOOL) + " " + arguments + " 2>&1 " + redirections;
  FILE* pipe = popen(command.c_str(), "r");
  // The failure value is set first: if popen gives no pipe, the caller gets status -1 with empty
  // output and its status check fails.
  run_result r{-1, ""};
  if (!pipe) return r;
  char buffer[4096];
  // fread returns 0 at the end of the output, which ends the loop; blocks are appended by their
  // count, so the buffer needs no terminator. Reading to the end before pclose keeps the tool from
  // blocking on a full pipe or meeting a closed one.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
  // pclose waits for the shell and returns a wait status, not an exit code, so it has to be
  // unpacked; a shell ended by a signal becomes -1.
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(CommandLineTool, PrintsResultErrnoAndFlagsOfOneCall) {
  // 0x1p-3 is a float exactly, so the echo has no `=` part. The three forms of the result agree:
  // bits 0x3e085811 hold exponent field 124, that is 2^-3, and fraction 0x085811, which doubled to
  // fill six hex digits is the 10b022 of 0x1.10b022p-3.
  const run_result r = run_tool("expm1f 0x1p-3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output,
            "quorin_expm1f(0x1p-3)\n"
            "  result  0.13314845  0x1.10b022p-3  bits 0x3e085811\n"
            "  errno   none\n"
            "  flags   inexact\n");
}

TEST(CommandLineTool, AcceptsThePrefixBitPatternsAndSpecialNames) {
  // Each row looks for one full output line; the newline at its end keeps a longer value from
  // matching. In the last row the sign and payload of 0xffc00001 come back unchanged, while
  // log1pf(-inf) produces the NaN 0x7fc00000. That row also shows that bits: needs no 0x.
  const struct {
    const char* arguments;
    const char* expected_line;
  } cases[] = {
      {"quorin_log1pf -1", "  errno   ERANGE\n"},
      {"log1pf -inf", "  result  nan  nan  bits 0x7fc00000\n"},
      {"expm1f bits:0x00000001", "  errno   ERANGE\n"},
      {"expm1f inf", "  result  inf  inf  bits 0x7f800000\n"},
      {"log1pf bits:ffc00001", "  result  -nan  -nan  bits 0xffc00001\n"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments;
    EXPECT_NE(r.output.find(c.expected_line), std::string::npos) << c.arguments << r.output;
  }
}

TEST(CommandLineTool, DemonstrationListsEachFunctionWithErrno) {
  // No argument at all selects the demonstration. 88.72283935546875 is the first float above
  // ln(FLT_MAX), about 88.7228391, so expm1f overflows there. The searches are independent: they
  // do not tie an errno name to a call.
  const run_result r = run_tool("");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("quorin_log1pf(-1)"), std::string::npos);
  EXPECT_NE(r.output.find("quorin_expm1f(88.72283935546875)"), std::string::npos);
  EXPECT_NE(r.output.find("ERANGE"), std::string::npos);
  EXPECT_NE(r.output.find("EDOM"), std::string::npos);
}

TEST(CommandLineTool, BadUsageIsOneLineNamingTheProblemAndStatusTwo) {
  // The rows separate a wrong name, a wrong count and an unreadable text. `log1pf ''` has the
  // right count and fails on its text, 1.5x fails although it starts with a number, and
  // 0x123456789 has nine hex digits where the bits of a float take eight.
  const struct {
    const char* arguments;
    const char* problem;
  } cases[] = {
      {"nosuchf 1", "unknown function 'nosuchf'"},
      {"log1pf", "takes 1 argument, got 0"},
      {"log1pf 1 2", "takes 1 argument, got 2"},
      {"log1pf 1.5x", "cannot read argument '1.5x'"},
      {"log1pf ''", "cannot read argument ''"},
      {"log1pf bits:0x123456789", "cannot read argument 'bits:0x123456789'"},
      {"--frobnicate", "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << c.arguments << r.output;
    EXPECT_NE(r.output.find("usage: quorin-math"), std::string::npos) << c.arguments;
    // The first newline being the last character means exactly one line. Empty output would make
    // both sides npos, but it fails the two searches above.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
}

// A number the float (or, for nexttowardf's y, the long double) cannot hold is read as inf
// or 0, said on standard error; the echo shows the value passed wherever it is not the
// number typed.
TEST(CommandLineTool, SaysWhatANumberIsReadAs) {
  // The rows sit on both sides of the notice. 1e50 exceeds FLT_MAX, about 3.4e38, but fits the
  // long double y of nexttowardf, where it is echoed as typed. -1e-50 is far below half of 2^-149
  // and rounds to -0, while 0e10 was typed as zero and draws no notice. 0.1 is merely rounded,
  // which the echo alone shows.
  const struct {
    const char* arguments;
    const char* expected;  // the first lines of the output, standard error first
  } cases[] = {
      {"erff 1e50", "quorin-math: 1e50 is beyond the float range: read as inf\nquorin_erff(1e50 = inf)\n"},
      {"erff -1e-50", "quorin-math: -1e-50 reads as -0\nquorin_erff(-1e-50 = -0x0p+0)\n"},
      {"erff 0.1", "quorin_erff(0.1 = 0x1.99999ap-4)\n"},
      {"erff 0x1p-149", "quorin_erff(0x1p-149)\n"},
      {"erff 0e10", "quorin_erff(0e10)\n"},
      {"erff bits:0x7fa00000", "quorin_erff(bits:0x7fa00000)\n"},
      {"nexttowardf 1 1e5000",
       "quorin-math: 1e5000 is beyond the long double range: read as inf\n"
       "quorin_nexttowardf(1, 1e5000 = inf)\n"},
      {"nexttowardf 1 1e50", "quorin_nexttowardf(1, 1e50)\n"},
      {"nexttowardf 1 -1e-5000",
       "quorin-math: -1e-5000 reads as -0\nquorin_nexttowardf(1, -1e-5000 = -0)\n"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments;
    // rfind with start 0 can match at position 0 alone, so this asks whether the output begins
    // with the text. For rows without a notice it also shows that none was printed first.
    EXPECT_EQ(r.output.rfind(c.expected, 0), 0u) << c.arguments << "\n" << r.output;
  }
}

// Every subcommand reads its functions as one comma list or all, and --threads alike.
TEST(CommandLineTool, SubcommandsReadFunctionsAndThreadsAlike) {
  // The same faults go to sweep, verify and accuracy in turn, and the messages must differ in the
  // subcommand name alone. hypotf is a known name, so sweep has to refuse it for its two arguments
  // and not as unknown.
  const struct {
    const char* arguments;
    const char* problem;
  } cases[] = {
      {"sweep erff --threads 0", "sweep: --threads needs a whole number from 1 to 1024"},
      {"verify erff --threads 0", "verify: --threads needs a whole number from 1 to 1024"},
      {"accuracy erff --threads 0", "accuracy: --threads needs a whole number from 1 to 1024"},
      {"sweep erff --threads 2x", "sweep: --threads needs a whole number from 1 to 1024"},
      {"sweep erff,nosuchf", "sweep: unknown function 'nosuchf'"},
      {"verify erff,nosuchf", "verify: unknown function 'nosuchf'"},
      {"accuracy erff,nosuchf", "accuracy: unknown function 'nosuchf'"},
      {"sweep erff erfcf", "sweep: one list of functions, FUNC[,FUNC...] or all"},
      {"verify erff erfcf", "verify: one list of functions, FUNC[,FUNC...] or all"},
      {"accuracy erff erfcf", "accuracy: one list of functions, FUNC[,FUNC...] or all"},
      {"sweep hypotf", "sweep: quorin_hypotf cannot be swept: it takes two arguments"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.output.rfind(std::string("quorin-math ") + c.problem, 0), 0u)
        << c.arguments << "\n" << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
  // The accepting side: a list may mix names with and without the prefix, and the result rows
  // carry the short name. The newline before and the space after each name tie the match to the
  // start of a row.
  const run_result sweep = run_tool("sweep erff,quorin_erfcf --per-binade 4 --threads 2");
  EXPECT_EQ(sweep.status, 0) << sweep.output;
  EXPECT_NE(sweep.output.find("\nerff "), std::string::npos) << sweep.output;
  EXPECT_NE(sweep.output.find("\nerfcf "), std::string::npos) << sweep.output;
}

TEST(CommandLineTool, HelpListsEverySubcommandAndTheVersion) {
  const run_result help = run_tool("--help");
  for (const char* synopsis :
       {"quorin-math accuracy FUNC[,FUNC...]|all", "quorin-math sweep FUNC[,FUNC...]|all",
        "quorin-math verify [FUNC[,FUNC...]|all] [--threads N]", "quorin-math --version",
        "quorin-math FUNC X [Y]"})
    EXPECT_NE(help.output.find(synopsis), std::string::npos) << synopsis << "\n" << help.output;
  const run_result version = run_tool("--version");
  EXPECT_EQ(version.status, 0);
  // The version macro has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version.output, "quorin-math " QUORIN_MATH_VERSION "\n");
  // With --help after a function name the missing arguments are no error, and the help is that
  // function's own.
  const run_result function = run_tool("nexttowardf --help");
  EXPECT_EQ(function.status, 0);
  EXPECT_EQ(function.output.rfind("usage: quorin-math nexttowardf X Y\n", 0), 0u);
  EXPECT_NE(function.output.find("float quorin_nexttowardf(float x, long double y)"),
            std::string::npos);
  EXPECT_NE(function.output.find("man quorin_nexttowardf"), std::string::npos);
}

TEST(CommandLineTool, HelpPrintsUsage) {
  const run_result r = run_tool("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output.rfind("usage: quorin-math", 0), 0u);
  EXPECT_NE(r.output.find("bits:0x7fc00001"), std::string::npos);
  EXPECT_NE(r.output.find("quorin-math verify"), std::string::npos);
}

// Every number an option takes is a whole number in the range its help states, or the
// command stops with status 2 before it runs; the error line carries only the usage of the
// command at fault.
TEST(CommandLineTool, RefusesEveryNumberOutsideItsRange) {
  // Many rows hold a number that a looser reader would let through. 18446744073709551620 is 2^64 +
  // 4 and would wrap to 4, the smallest accepted sample; ' 2' and '+2' are forms strtoul accepts,
  // and 2x has a valid start; 1e300 and 1.5 are valid floating-point numbers. An empty value, as
  // in --limit=, is refused with the same message as a bad one.
  const struct {
    const char* arguments;
    const char* problem;
    const char* usage;
  } cases[] = {
      {"sweep erff --per-binade inf", "--per-binade needs a whole number from 4 to 8388608",
       "usage: quorin-math sweep "},
      {"sweep erff --per-binade 1e300", "--per-binade needs a whole number", "quorin-math sweep "},
      {"sweep erff --per-binade 4294967296", "--per-binade needs a whole number",
       "quorin-math sweep "},
      {"sweep erff --per-binade 0", "--per-binade needs a whole number", "quorin-math sweep "},
      {"sweep erff --per-binade -4", "--per-binade needs a whole number", "quorin-math sweep "},
      {"sweep erff --stall 0.5", "--stall needs a whole number from 1 to", "quorin-math sweep "},
      {"sweep erff --limit=", "--limit needs a whole number from 0 to", "quorin-math sweep "},
      {"verify erff --sample 4294967297", "--sample needs a whole number from 4 to 8388608",
       "usage: quorin-math verify "},
      {"verify erff --sample 18446744073709551620", "--sample needs a whole number",
       "quorin-math verify "},
      {"verify erff --threads ' 2'", "--threads needs a whole number from 1 to 1024",
       "quorin-math verify "},
      {"verify erff --threads 2x", "--threads needs a whole number", "quorin-math verify "},
      {"verify erff --threads +2", "--threads needs a whole number", "quorin-math verify "},
      {"verify erff --modes upward,sideways", "unknown mode 'sideways'", "quorin-math verify "},
      {"verify erff --modes", "--modes needs a list of modes", "quorin-math verify "},
      {"accuracy erff --samples 1.5", "--samples needs a whole number from 1 to",
       "usage: quorin-math accuracy "},
      {"accuracy erff --threads 1025", "--threads needs a whole number from 1 to 1024",
       "quorin-math accuracy "},
      {"erff 1 2", "erff takes 1 argument, got 2", "(usage: quorin-math erff X)"},
      {"hypotf 1", "hypotf takes 2 arguments, got 1", "(usage: quorin-math hypotf X Y)"},
      {"erff --frobnicate", "unknown option '--frobnicate'", "(usage: quorin-math erff X)"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.usage), std::string::npos) << c.arguments << "\n" << r.output;
    EXPECT_EQ(r.output.find("usage: quorin-math [FUNC"), std::string::npos)
        << "only the usage at fault: " << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
}

// Numbers written in full or with an exponent are read alike, `--` ends the options (so a
// negative number or an option-like word after it is an argument), and counts of one are
// singular.
TEST(CommandLineTool, ReadsOptionsOneWay) {
  // 2048 is 4 times the 512 sign and exponent patterns of a float, and `=4` and `4e0` must both
  // lead to it. The space after `result  5` keeps a value such as 5.0000005 from matching. A bare
  // -1 is taken as a number even without `--`.
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      {"erff -- -1", "quorin_erff(-1)\n  result  -0.8427008"},
      {"hypotf -- -3 4", "quorin_hypotf(-3, 4)\n  result  5 "},
      {"erff -1", "quorin_erff(-1)\n"},
      {"sweep erff --per-binade=4 --threads 1", "sweep: stratified sample, 1 thread, 2048 inputs"},
      {"sweep erff --per-binade 4e0 --threads 1", "sweep: 1 function, 2048 inputs"},
      {"verify erff --sample 4 --threads 1", "verify: 1 check, 0 mismatches\n"},
      {"verify erff --sample 4 --threads 1 --modes towardzero",
       "erff                         towardzero        2048 inputs"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments << "\n" << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.arguments << "\n" << r.output;
  }
  // Read as a number, the word fails with the bad-usage status, where a help request would exit
  // with 0.
  EXPECT_EQ(run_tool("erff -- --help").status, 2) << "after --, --help is an argument";
}

// The arguments reach the function bit for bit: a signalling NaN y is handed on signalling,
// and fmaxf returns it so; nexttowardf's narrowing of it raises invalid.
TEST(CommandLineTool, PassesTheArgumentsBitForBit) {
  // Bit 0x00400000 marks a float NaN as quiet. 0x7fa00001 has it clear, so a converting step on
  // the way to fmaxf would give 0x7fe00001 and fail that row. In the first nexttowardf row this
  // very change is expected, with invalid raised; the quiet y in the second raises nothing.
  const struct {
    const char* arguments;
    const char* expected_line;
  } cases[] = {
      {"fmaxf nan bits:0x7fa00001", "  result  nan  nan  bits 0x7fa00001\n"},
      {"fminf bits:0xffc00000 bits:0xffa00001", "  result  -nan  -nan  bits 0xffa00001\n"},
      {"copysignf bits:0x7fa00001 -1", "  result  -nan  -nan  bits 0xffa00001\n"},
      {"erff bits:0x7fa00000", "  flags   invalid\n"},
      // nexttowardf's y widened on the bits: the library's narrowing meets it signalling.
      {"nexttowardf 1 bits:0x7fa00001", "  result  nan  nan  bits 0x7fe00001\n  errno   none\n"
                                        "  flags   invalid\n"},
      {"nexttowardf 1 bits:0xffc00001", "  result  -nan  -nan  bits 0xffc00001\n  errno   none\n"
                                        "  flags   none\n"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments;
    EXPECT_NE(r.output.find(c.expected_line), std::string::npos) << c.arguments << r.output;
  }
}

// Output that cannot be written is a failure, said on standard error, in every mode.
TEST(CommandLineTool, AFailedWriteExitsOne) {
  // Opening /dev/full succeeds and writes to it fail for lack of space, while >&- starts the tool
  // with standard output closed. Buffered output may meet the error as late as the final flush, so
  // a mode that ignored the flush would exit with 0 here. Five commands and two redirections make
  // ten runs.
  for (const char* arguments : {"erff 1", "", "--help", "verify erff --sample 4 --threads 1",
                                "sweep erff --per-binade 4 --threads 1"})
    for (const char* redirection : {">/dev/full", ">&-"}) {
      const run_result r = run_tool(arguments, redirection);
      EXPECT_EQ(r.status, 1) << arguments << " " << redirection << "\n" << r.output;
      EXPECT_NE(r.output.find("quorin-math: cannot write standard output"), std::string::npos)
          << arguments << " " << redirection << "\n" << r.output;
    }
}

// verify refuses, before any sweep starts, what it cannot check; a full run is a tool's job.
TEST(CommandLineTool, VerifyRejectsBadUsageWithStatusTwo) {
  const struct {
    const char* arguments;
    const char* problem;
  } cases[] = {
      {"verify nosuchf", "unknown function 'nosuchf'"},
      {"verify erff,nosuchf", "unknown function 'nosuchf'"},  // one bad name in a list
      {"verify erff --threads", "--threads needs a whole number from 1 to 1024"},
      {"verify --frobnicate", "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    const run_result r = run_tool(c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_NE(r.output.find(c.problem), std::string::npos) << c.arguments << r.output;
    EXPECT_NE(r.output.find("usage: quorin-math verify"), std::string::npos) << c.arguments;
  }
  // Asking for help is no error: status 0, and the usage that the refusals above carry now starts
  // the output.
  const run_result help = run_tool("verify --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("usage: quorin-math verify", 0), 0u);
}

}  // namespace
