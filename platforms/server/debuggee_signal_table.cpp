// The descriptions of the signals that end a debugged program.
#include "platforms/server/debuggee_signal_table.h"

#include <signal.h>

#include "platforms/server/server_message_table.h"

namespace {

struct CodeRow {
    int code;
    int id;
};

// The reasons of a floating-point or integer arithmetic fault.
constexpr CodeRow kArithmeticFaults[] = {
    {FPE_INTDIV, kPsMsgDebuggeeIntDivideByZero}, {FPE_INTOVF, kPsMsgDebuggeeIntOverflow},
    {FPE_FLTDIV, kPsMsgDebuggeeFloatDivideByZero}, {FPE_FLTOVF, kPsMsgDebuggeeFloatOverflow},
    {FPE_FLTUND, kPsMsgDebuggeeFloatUnderflow}, {FPE_FLTRES, kPsMsgDebuggeeInexact},
    {FPE_FLTINV, kPsMsgDebuggeeInvalidFloat},
};

int ArithmeticFault(int code) {
    for (const CodeRow& row : kArithmeticFaults)
        if (row.code == code) return row.id;
    return kPsMsgDebuggeeDenormal;
}

}  // namespace

DebuggeeSignalMessage DescribeEndingSignal(int signal, int code) {
    switch (signal) {
        case SIGSEGV:
            return {kPsMsgDebuggeeAccessViolation, 0};
        case SIGBUS:
            return {kPsMsgDebuggeeMisalignment, 0};
        case SIGILL:
            return {code == ILL_PRVOPC || code == ILL_PRVREG ? kPsMsgDebuggeePrivileged
                                                              : kPsMsgDebuggeeIllegalInstruction,
                    0};
        case SIGFPE:
            return {ArithmeticFault(code), 0};
    }
    return {kPsMsgUnhandledException, static_cast<unsigned>(signal)};
}
