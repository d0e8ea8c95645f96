# Makes the BMP fixtures of the image tests with PIL: a 1-bit picture whose black pixels (ink)
# are those with (3x + y) mod 4 == 0, and an 8-bit one.
from PIL import Image

W, H = 13, 5
img = Image.new("1", (W, H), 1)
for y in range(H):
    for x in range(W):
        if (3 * x + y) % 4 == 0:
            img.putpixel((x, y), 0)
img.save("pattern.bmp")
Image.new("L", (4, 4), 128).save("gray.bmp")
