// quorin-math accuracy: the command-line front of the measurement.
#pragma once

namespace quorin_accuracy {

constexpr const char* accuracy_usage =
    "usage: quorin-math accuracy FUNC[,FUNC...]|all [--all | --samples N] [--threads N] "
    "[--against-libm] [--soundness] [--data DIR]";

// args are the words after "accuracy". Returns the exit status: 0, 1 when the soundness
// mode finds verdicts that differ, 2 for bad usage.
int accuracy_command(int argc, char** argv);

}  // namespace quorin_accuracy
