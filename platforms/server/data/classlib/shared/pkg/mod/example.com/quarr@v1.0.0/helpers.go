// Failures, assertions and the array helpers of generated code.
package quarr

// QuarrError is the value a fatal error panics with.
type QuarrError struct {
	Message string
}

func (e *QuarrError) Error() string { return e.Message }

// FatalError stops the program with the message.
func FatalError(message string) {
	panic(&QuarrError{Message: message})
}

// Assert stops the program with the message when the condition does not hold.
func Assert(condition bool, message string) {
	if !condition {
		FatalError(message)
	}
}

// ObjAry2RefAry gives a slice of pointers to the elements of a fixed array of objects.
func ObjAry2RefAry[T any](values []T) []*T {
	refs := make([]*T, len(values))
	for i := range values {
		refs[i] = &values[i]
	}
	return refs
}

// newObject allocates one element of an object array, initialised when it is a runtime object.
func newObject[T any]() *T {
	p := new(T)
	if object, ok := any(p).(IObject); ok {
		object.QuarrInit()
	}
	return p
}

// MakeBaseSlice1 to MakeBaseSlice6 make arrays of values of 1 to 6 dimensions.
func MakeBaseSlice1[T any](d1 int) []T { return make([]T, d1) }

func MakeBaseSlice2[T any](d1, d2 int) [][]T {
	s := make([][]T, d1)
	for i := range s {
		s[i] = MakeBaseSlice1[T](d2)
	}
	return s
}

func MakeBaseSlice3[T any](d1, d2, d3 int) [][][]T {
	s := make([][][]T, d1)
	for i := range s {
		s[i] = MakeBaseSlice2[T](d2, d3)
	}
	return s
}

func MakeBaseSlice4[T any](d1, d2, d3, d4 int) [][][][]T {
	s := make([][][][]T, d1)
	for i := range s {
		s[i] = MakeBaseSlice3[T](d2, d3, d4)
	}
	return s
}

func MakeBaseSlice5[T any](d1, d2, d3, d4, d5 int) [][][][][]T {
	s := make([][][][][]T, d1)
	for i := range s {
		s[i] = MakeBaseSlice4[T](d2, d3, d4, d5)
	}
	return s
}

func MakeBaseSlice6[T any](d1, d2, d3, d4, d5, d6 int) [][][][][][]T {
	s := make([][][][][][]T, d1)
	for i := range s {
		s[i] = MakeBaseSlice5[T](d2, d3, d4, d5, d6)
	}
	return s
}

// MakeObjSlice1 to MakeObjSlice6 make arrays of 1 to 6 dimensions holding new objects.
func MakeObjSlice1[T any](d1 int) []*T {
	s := make([]*T, d1)
	for i := range s {
		s[i] = newObject[T]()
	}
	return s
}

func MakeObjSlice2[T any](d1, d2 int) [][]*T {
	s := make([][]*T, d1)
	for i := range s {
		s[i] = MakeObjSlice1[T](d2)
	}
	return s
}

func MakeObjSlice3[T any](d1, d2, d3 int) [][][]*T {
	s := make([][][]*T, d1)
	for i := range s {
		s[i] = MakeObjSlice2[T](d2, d3)
	}
	return s
}

func MakeObjSlice4[T any](d1, d2, d3, d4 int) [][][][]*T {
	s := make([][][][]*T, d1)
	for i := range s {
		s[i] = MakeObjSlice3[T](d2, d3, d4)
	}
	return s
}

func MakeObjSlice5[T any](d1, d2, d3, d4, d5 int) [][][][][]*T {
	s := make([][][][][]*T, d1)
	for i := range s {
		s[i] = MakeObjSlice4[T](d2, d3, d4, d5)
	}
	return s
}

func MakeObjSlice6[T any](d1, d2, d3, d4, d5, d6 int) [][][][][][]*T {
	s := make([][][][][][]*T, d1)
	for i := range s {
		s[i] = MakeObjSlice5[T](d2, d3, d4, d5, d6)
	}
	return s
}
