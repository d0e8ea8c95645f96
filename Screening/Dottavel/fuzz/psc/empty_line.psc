/FileType="PSType10"

/Size1="2 2"
<< 0@>>