// Texts read as numbers, for the console class of the server class library.
package quarr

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
