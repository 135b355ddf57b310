// The descriptions of the signals that end a debugged program.
#include "platforms/server/debuggee_signal_table.h"

#include "platforms/server/server_message_table.h"
#include "port/debug_target.h"

namespace {

// The entry of each fault, in DebugFault order.
constexpr int kFaultMessages[] = {
    kPsMsgUnhandledException,       kPsMsgDebuggeeAccessViolation,   kPsMsgDebuggeeMisalignment,
    kPsMsgDebuggeeIllegalInstruction, kPsMsgDebuggeePrivileged,      kPsMsgDebuggeeIntDivideByZero,
    kPsMsgDebuggeeIntOverflow,      kPsMsgDebuggeeFloatDivideByZero, kPsMsgDebuggeeFloatOverflow,
    kPsMsgDebuggeeFloatUnderflow,   kPsMsgDebuggeeInexact,           kPsMsgDebuggeeInvalidFloat,
    kPsMsgDebuggeeDenormal,
};
// The table is indexed by the fault's value, so its 13 entries need kFloatOther to be 12. The
// check catches a changed count but not two entries in the wrong order.
static_assert(sizeof kFaultMessages / sizeof kFaultMessages[0] == static_cast<int>(DebugFault::kFloatOther) + 1);

}  // namespace

DebuggeeSignalMessage DescribeEndingSignal(int signal, int code) {
    const DebugFault fault = ClassifyFault(signal, code);
    // Only this case passes the signal number on, because its message shows it; the entries from
    // the table get 0.
    if (fault == DebugFault::kOther) return {kPsMsgUnhandledException, static_cast<unsigned>(signal)};
    return {kFaultMessages[static_cast<int>(fault)], 0};
}
