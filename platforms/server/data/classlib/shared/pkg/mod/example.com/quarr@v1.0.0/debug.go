// Debug lines: texts a program sends to the debugger that runs it.
package quarr

import (
	"os"
	"strconv"
	"sync"
)

// The debugger names the descriptor of its channel in this environment variable.
const debugChannelVariable = "QUARR_DEBUG_FD"

var (
	debugChannelOnce sync.Once
	debugChannelFile *os.File
)

// debugChannel is the debugger's channel, or nil when the program runs without a debugger.
func debugChannel() *os.File {
	debugChannelOnce.Do(func() {
		debugChannelFile = nil
		if fd, err := strconv.Atoi(os.Getenv(debugChannelVariable)); err == nil && fd >= 0 {
			debugChannelFile = os.NewFile(uintptr(fd), "debug channel")
		}
	})
	return debugChannelFile
}

// DebugOutput writes the text as one line to the debugger's channel; without a debugger it does
// nothing. The debugger shows the lines that begin with "* ".
func DebugOutput(text string) {
	if channel := debugChannel(); channel != nil {
		channel.WriteString(text + "\n")
	}
}
