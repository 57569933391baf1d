#pragma once

// How the program and its render worker talk: the worker takes its inputs as arguments and
// answers with its exit code and one line on standard output (the page's path, or why not).

namespace tv::renderprotocol {

inline constexpr char workerName[] = "tallyvane-render";

// Arguments, each followed by its value; --signature may repeat.
inline constexpr char invoiceOption[] = "--invoice";
inline constexpr char styleDirOption[] = "--styles";
inline constexpr char styleSheetOption[] = "--style-sheet"; // a name in the style folder
inline constexpr char outputDirOption[] = "--output";
inline constexpr char signatureOption[] = "--signature";
inline constexpr char decimalSeparatorOption[] = "--decimal-separator"; // for the total
inline constexpr char memoryOption[] = "--memory-bytes";
inline constexpr char cpuOption[] = "--cpu-seconds";
inline constexpr char pageOption[] = "--page-bytes";

enum class Exit : int
{
    Rendered = 0,     // the line is the page's path
    Refused = 1,      // the line is the reason, for the user
    OutOfMemory = 2,  // the memory limit was reached
    PageTooLarge = 3, // the page would exceed its limit
    CpuTime = 4,      // the processor time limit was reached
    BadArguments = 5,
};

} // namespace tv::renderprotocol
