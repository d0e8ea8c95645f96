// mA = 0
// mB = 6
// number of chains = 6
// chain length = 6
// chain step = 0
// maximum intensity = 256
// number of gray levels = 1
#define SCREEN_NO_CHAINS 6
#define SCREEN_CHAINLEN 6
#define SCREEN_ZMOD 1
const unsigned short screendef [SCREEN_NO_CHAINS][SCREEN_CHAINLEN] = 
{
	{ // chain 1
		1,8,15,22,29,36
	},
	{ // chain 2
		43,50,57,64,71,78
	},
	{ // chain 3
		85,92,99,106,113,120
	},
	{ // chain 4
		127,134,141,148,155,162
	},
	{ // chain 5
		169,176,183,190,197,204
	},
	{ // chain 6
		211,218,225,232,239,246
	}
};

