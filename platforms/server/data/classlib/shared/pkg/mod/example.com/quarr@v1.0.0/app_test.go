package quarr

import (
	"errors"
	"os"
	"os/exec"
	"strconv"
	"testing"
)

// tApp is laid out as generated code lays out a startup class: it derives from CUserApp.
type tApp struct {
	CUserApp
	started bool
	result  int
}

func (pobjThis *tApp) QuarrGetSuper() IObject { return &pobjThis.CUserApp }
func (pobjThis *tApp) QuarrInit() IObject {
	pobjThis.CUserApp.QuarrInit()
	pobjThis.QuarrSetThis(pobjThis)
	pobjThis.result = 42
	return pobjThis
}
func (pobjThis *tApp) QuarrClone() IObject {
	c := new(tApp)
	*c = *pobjThis
	c.QuarrOnAfterCopy(c)
	return c
}

func (pobjThis *tApp) start() int {
	pobjThis.started = true
	return pobjThis.result
}

func TestRunStartupInitialisesBeforeStarting(t *testing.T) {
	var seen *tApp
	got := RunStartup(func(app *tApp) int {
		seen = app
		if G_objApp != IObject(app) {
			t.Error("the startup object is not the application object while it runs")
		}
		if app.QuarrGetThis() != IObject(app) {
			t.Error("the startup object was not initialised")
		}
		return app.start()
	})
	if got != 42 || seen == nil || !seen.started {
		t.Fatalf("RunStartup gave %d, started %v", got, seen != nil && seen.started)
	}
	// A method expression, as func main passes the startup method.
	if got := RunStartup((*tApp).start); got != 42 {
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
	Run(func(app *tApp) int { return value })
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

func TestTextToInt(t *testing.T) {
	cases := []struct {
		text string
		want int
	}{
		{"42", 42},
		{"  -17", -17},
		{"+8", 8},
		{"12abc", 12},
		{"\t\r\n5 6", 5},
		{"", 0},
		{"abc", 0},
		{"-", 0},
		{" - 3", 0},
		{"007", 7},
		{"99999999999999999999999", int(^uint(0) >> 1)},
		{"-99999999999999999999999", -int(^uint(0)>>1) - 1},
		{"-9223372036854775808", -9223372036854775808},
	}
	for _, c := range cases {
		if got := TextToInt(c.text); got != c.want {
			t.Errorf("TextToInt(%q) = %d, want %d", c.text, got, c.want)
		}
	}
}
