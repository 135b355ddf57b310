package quarr

import (
	"errors"
	"os"
	"os/exec"
	"strconv"
	"testing"
)

// value is a startup method of the base class of quarr_test.go, whose initialisation sets Value to 7.
func (pobjThis *tBase) value() int { return pobjThis.Value }

func TestRunStartupInitialisesBeforeStarting(t *testing.T) {
	var seen *tBase
	got := RunStartup(func(app *tBase) int {
		seen = app
		if G_objApp != IObject(app) {
			t.Error("the startup object is not the application object while it runs")
		}
		if app.QuarrGetThis() != IObject(app) {
			t.Error("the startup object was not initialised")
		}
		return app.value()
	})
	if got != 7 || seen == nil {
		t.Fatalf("RunStartup gave %d", got)
	}
	// A method expression, as func main passes the startup method.
	if got := RunStartup((*tBase).value); got != 7 {
		t.Fatalf("a method expression gave %d", got)
	}
}

// The child process of TestRunExitsWithTheResult.
func TestRunChild(t *testing.T) {
	code := os.Getenv("QUARR_RUN_CHILD_CODE")
	if code == "" {
		t.Skip("runs only as the child of TestRunExitsWithTheResult")
	}
	value, _ := strconv.Atoi(code)
	Run(func(app *tBase) int { return value })
	t.Fatal("Run returned")
}

func TestRunExitsWithTheResult(t *testing.T) {
	for _, code := range []int{0, 3, 200} {
		child := exec.Command(os.Args[0], "-test.run=^TestRunChild$")
		child.Env = append(os.Environ(), "QUARR_RUN_CHILD_CODE="+strconv.Itoa(code))
		err := child.Run()
		var exit *exec.ExitError
		switch {
		case code == 0 && err != nil:
			t.Errorf("exit 0: %v", err)
		case code != 0 && (!errors.As(err, &exit) || exit.ExitCode() != code):
			t.Errorf("exit %d: %v", code, err)
		}
	}
}
