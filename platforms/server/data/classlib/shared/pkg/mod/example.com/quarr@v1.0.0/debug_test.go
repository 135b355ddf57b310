package quarr

import (
	"io"
	"os"
	"strconv"
	"sync"
	"testing"
)

func TestDebugOutputWritesOneLinePerTextToTheNamedChannel(t *testing.T) {
	reader, writer, err := os.Pipe()
	if err != nil {
		t.Fatal(err)
	}
	defer reader.Close()
	t.Setenv(debugChannelVariable, strconv.Itoa(int(writer.Fd())))
	debugChannelOnce = sync.Once{}
	DebugOutput("* first")
	DebugOutput("")
	writer.Close()
	got, _ := io.ReadAll(reader)
	if string(got) != "* first\n\n" {
		t.Errorf("the channel got %q", got)
	}
}

func TestDebugOutputWithoutADebuggerDoesNothing(t *testing.T) {
	t.Setenv(debugChannelVariable, "")
	debugChannelOnce = sync.Once{}
	DebugOutput("* nobody listens")
	if debugChannel() != nil {
		t.Error("a channel without the variable")
	}
}
