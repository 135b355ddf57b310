package quarr

import (
	"errors"
	"testing"
)

// A base class and a class derived from it, as generated code lays them out.
type tBase struct {
	CObject
	Value int
}

func (pobjThis *tBase) QuarrGetSuper() IObject { return &pobjThis.CObject }
func (pobjThis *tBase) QuarrInit() IObject {
	pobjThis.CObject.QuarrInit()
	pobjThis.QuarrSetThis(pobjThis)
	pobjThis.Value = 7
	return pobjThis
}
func (pobjThis *tBase) QuarrClone() IObject {
	c := new(tBase)
	*c = *pobjThis
	c.QuarrOnAfterCopy(c)
	return c
}

type tDerived struct {
	tBase
	Name string
}

func (pobjThis *tDerived) QuarrGetSuper() IObject { return &pobjThis.tBase }
func (pobjThis *tDerived) QuarrInit() IObject {
	pobjThis.tBase.QuarrInit()
	pobjThis.QuarrSetThis(pobjThis)
	return pobjThis
}
func (pobjThis *tDerived) QuarrClone() IObject {
	c := new(tDerived)
	*c = *pobjThis
	c.QuarrOnAfterCopy(c)
	return c
}

type tOther struct{ CObject }

func TestConversionsFollowTheBaseChain(t *testing.T) {
	d := new(tDerived).QuarrInit().(*tDerived)
	var asBase IObject = CnvObj[tBase](d)
	if CnvObj[tDerived](asBase) != d {
		t.Fatal("a base part does not convert back to its outermost object")
	}
	if CnvObj[tBase](d) != &d.tBase || CnvObj[CObject](d) != &d.CObject {
		t.Fatal("an object does not convert to its bases")
	}
	cases := []struct {
		name string
		got  bool
		want bool
	}{
		{"derived is a base", IsInstanceOf[tBase](d), true},
		{"base part is its derived object", IsInstanceOf[tDerived](asBase), true},
		{"unrelated class", IsInstanceOf[tOther](d), false},
		{"nil interface", IsInstanceOf[tBase](nil), false},
		{"nil pointer", IsInstanceOf[tBase]((*tDerived)(nil)), false},
		{"same object through a base", IsObjectEqual(d, asBase), true},
		{"two objects", IsObjectEqual(d, new(tDerived).QuarrInit()), false},
		{"nil and nil pointer", IsObjectEqual(nil, (*tDerived)(nil)), true},
		{"live object", IsObject(d), true},
		{"nil pointer is no object", IsObject((*tBase)(nil)), false},
	}
	for _, c := range cases {
		if c.got != c.want {
			t.Errorf("%s: got %v", c.name, c.got)
		}
	}
	if CnvBase[tOther](d) != nil {
		t.Error("CnvBase of an unrelated class is not nil")
	}
}

func TestFailedConversionIsFatal(t *testing.T) {
	defer func() {
		var failure *QuarrError
		if err, _ := recover().(error); !errors.As(err, &failure) {
			t.Fatalf("no fatal error: %v", err)
		}
	}()
	CnvObj[tOther](new(tDerived).QuarrInit())
}

func TestCloneNamesItself(t *testing.T) {
	d := new(tDerived).QuarrInit().(*tDerived)
	c := d.QuarrClone().(*tDerived)
	if c.QuarrGetThis() != IObject(c) || d.QuarrGetThis() != IObject(d) {
		t.Fatal("a clone still names the original")
	}
	if c.Value != 7 {
		t.Fatal("a clone lost its fields")
	}
}

func TestArraysHaveTheirShapeAndObjects(t *testing.T) {
	values := MakeBaseSlice3[int](2, 3, 4)
	if len(values) != 2 || len(values[1]) != 3 || len(values[1][2]) != 4 {
		t.Fatal("MakeBaseSlice3 has the wrong shape")
	}
	objects := MakeObjSlice2[tBase](2, 2)
	if objects[1][1] == nil || objects[1][1].Value != 7 || objects[0][0] == objects[1][1] {
		t.Fatal("MakeObjSlice2 does not hold distinct initialised objects")
	}
	fixed := [3]tBase{}
	refs := ObjAry2RefAry(fixed[:])
	refs[2].Value = 5
	if fixed[2].Value != 5 {
		t.Fatal("ObjAry2RefAry does not point into the array")
	}
}

func TestAssertAndCheckClass(t *testing.T) {
	Assert(true, "unused")
	CheckClass[tDerived]()
	defer func() {
		if recover() == nil {
			t.Fatal("a failed assertion did not stop")
		}
	}()
	Assert(false, "失败")
}
