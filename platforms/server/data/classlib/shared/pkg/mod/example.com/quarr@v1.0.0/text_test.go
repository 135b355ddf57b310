package quarr

import "testing"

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
