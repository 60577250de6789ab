#pragma once

namespace quorin_tool {

constexpr const char* verify_usage =
    "usage: quorin-math verify [FUNC[,FUNC...]|all] [--threads N] [--sample N] "
    "[--modes MODE[,MODE...]|all]";

// The tool's "verify" command.
int verify_command(int argc, char** argv);

}  // namespace quorin_tool
