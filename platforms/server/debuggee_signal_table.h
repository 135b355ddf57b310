// How a signal that ended the debugged program is described: the signal (and, for a fault, its
// reason) picks an entry of the server's message table.
#pragma once

struct DebuggeeSignalMessage {
    int id;          // the message's entry
    unsigned value;  // what the entry shows: the signal number for kPsMsgUnhandledException
};

// The description of an ending signal; code is the reason the system gave with it (si_code), 0 when
// not known.
DebuggeeSignalMessage DescribeEndingSignal(int signal, int code);
