// Package quarr is the run-time support of Go code generated from Quarr programs: the object root that
// every generated class embeds, object conversions and tests, and the helpers generated code calls.
package quarr

import "reflect"

// IObject is what every generated object class provides: its outermost object, its initialisation,
// its embedded base, copying and the hook run after a copy.
type IObject interface {
	QuarrGetThis() IObject
	QuarrSetThis(this IObject)
	QuarrInit() IObject
	QuarrGetSuper() IObject
	QuarrClone() IObject
	QuarrOnAfterCopy(newThis IObject)
}

// CObject is the root of every object class: it remembers the outermost object it is embedded in, so
// that methods of a base reach the object that was created.
type CObject struct {
	this IObject
}

func (pobjThis *CObject) QuarrGetThis() IObject {
	if pobjThis.this == nil {
		return pobjThis
	}
	return pobjThis.this
}

func (pobjThis *CObject) QuarrSetThis(this IObject) { pobjThis.this = this }

func (pobjThis *CObject) QuarrInit() IObject {
	pobjThis.QuarrSetThis(pobjThis)
	return pobjThis
}

func (pobjThis *CObject) QuarrGetSuper() IObject { return nil }

// QuarrOnAfterCopy points the copy at itself; without it the copy would still name the original.
func (pobjThis *CObject) QuarrOnAfterCopy(newThis IObject) { pobjThis.this = newThis }

func (pobjThis *CObject) QuarrClone() IObject {
	clone := new(CObject)
	*clone = *pobjThis
	clone.QuarrOnAfterCopy(clone)
	return clone
}

// CUserApp is the base of a program's application class; CAppInstance the base of its instances.
type CUserApp struct {
	CObject
}

type CAppInstance struct {
	CObject
}

// G_objApp holds the running program's application object.
var G_objApp IObject

// asObject gives the outermost object of a value, or nil for nil and for values that are no object.
func asObject(value any) IObject {
	object, ok := value.(IObject)
	if !ok || isNilPointer(object) {
		return nil
	}
	return object.QuarrGetThis()
}

// isNilPointer tells a nil pointer held in an interface, which compares unequal to nil.
func isNilPointer(value any) bool {
	if value == nil {
		return true
	}
	v := reflect.ValueOf(value)
	return v.Kind() == reflect.Pointer && v.IsNil()
}

// find walks from the outermost object of value down its embedded bases to the part of class T.
func find[T any](value any) (*T, bool) {
	if isNilPointer(value) {
		return nil, true
	}
	if p, ok := value.(*T); ok {
		return p, true
	}
	for object := asObject(value); object != nil; object = object.QuarrGetSuper() {
		if p, ok := any(object).(*T); ok {
			return p, true
		}
	}
	return nil, false
}

// CnvObj converts an object to its part of class T (the object itself or one of its bases); nil stays
// nil, and an object without such a part is a fatal error.
func CnvObj[T any](value any) *T {
	p, ok := find[T](value)
	if !ok {
		FatalError("对象类型转换失败")
	}
	return p
}

// CnvBase converts an object to its part of class T, or nil when it has none.
func CnvBase[T any](value any) *T {
	p, _ := find[T](value)
	return p
}

// IsInstanceOf tells whether a non-nil object is of class T or derives from it.
func IsInstanceOf[T any](value any) bool {
	p, ok := find[T](value)
	return ok && p != nil
}

// IsObject tells whether a value is a live object.
func IsObject(value any) bool { return asObject(value) != nil }

// IsObjectEqual compares the identity of two objects: the same outermost object, or both nil.
func IsObjectEqual(a, b any) bool { return asObject(a) == asObject(b) }

// CheckClass makes and initialises one object of class T at start-up, so that a class that cannot be
// created is reported before the program runs.
func CheckClass[T any]() {
	object, ok := any(new(T)).(IObject)
	if !ok || object.QuarrInit() == nil {
		FatalError("\"运行时校验出错\"")
	}
}
