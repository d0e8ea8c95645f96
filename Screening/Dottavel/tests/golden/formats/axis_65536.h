// mA = 0
// mB = 6
// number of chains = 6
// chain length = 6
// chain step = 0
// maximum intensity = 65536
// number of gray levels = 1
#define SCREEN_NO_CHAINS 6
#define SCREEN_CHAINLEN 6
#define SCREEN_ZMOD 1
const unsigned long screendef [SCREEN_NO_CHAINS][SCREEN_CHAINLEN] = 
{
	{ // chain 1
		1,1800,3599,5398,7197,8996
	},
	{ // chain 2
		10795,12594,14393,16192,17991,19790
	},
	{ // chain 3
		21589,23388,25187,26986,28785,30584
	},
	{ // chain 4
		32383,34182,35981,37780,39579,41378
	},
	{ // chain 5
		43177,44976,46775,48574,50373,52172
	},
	{ // chain 6
		53971,55770,57569,59368,61167,62966
	}
};

