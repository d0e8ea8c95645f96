// mA = 3
// mB = 4
// number of chains = 1
// chain length = 25
// chain step = 7
// maximum intensity = 255
// number of gray levels = 1
#define SCREEN_NO_CHAINS 1
#define SCREEN_CHAINLEN 25
#define SCREEN_ZMOD 1
const unsigned char screendef [SCREEN_NO_CHAINS][SCREEN_CHAINLEN] = 
{
	{ // chain 1
		46,83,120,157,223,5,42,79,116,153,190,87,124,75,112,149,186,
		194,231,13,50,1,38,227,9
	}
};

