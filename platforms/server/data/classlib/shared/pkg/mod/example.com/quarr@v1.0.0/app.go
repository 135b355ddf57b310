// Start-up of a program: the startup object made and its startup method run, the process ended with
// the method's result.
package quarr

import "os"

// startupPointer is a pointer to a generated object class T: such a pointer is a runtime object.
type startupPointer[T any] interface {
	*T
	IObject
}

// Run is what a program's func main calls: it makes the startup object of class T, runs its startup
// method and ends the process with the method's result as the exit status.
func Run[T any, P startupPointer[T]](startup func(P) int) {
	os.Exit(RunStartup[T, P](startup))
}

// RunStartup makes and initialises the startup object as generated code makes every object, keeps it
// as the program's application object and returns what its startup method returns.
func RunStartup[T any, P startupPointer[T]](startup func(P) int) int {
	app := P(new(T))
	app.QuarrInit()
	G_objApp = app
	return startup(app)
}
