// Start-up of a program and the text helpers of the server class library: the startup object made and
// run, the process ended with its result, and texts read as integers.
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

// TextToInt reads the integer a text starts with, after leading blanks: an optional sign and decimal
// digits; anything after them is ignored. A text without digits gives 0; a value beyond the range of
// int gives the nearest limit.
func TextToInt(text string) int {
	i := 0
	for i < len(text) && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') {
		i++
	}
	negative := false
	if i < len(text) && (text[i] == '+' || text[i] == '-') {
		negative = text[i] == '-'
		i++
	}
	const maxInt = int(^uint(0) >> 1)
	value := 0
	for ; i < len(text) && text[i] >= '0' && text[i] <= '9'; i++ {
		digit := int(text[i] - '0')
		if value > (maxInt-digit)/10 {
			if negative {
				return -maxInt - 1
			}
			return maxInt
		}
		value = value*10 + digit
	}
	if negative {
		return -value
	}
	return value
}
