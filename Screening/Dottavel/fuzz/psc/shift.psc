/FileType="PSType10"
/Size1="2 2"
/Shift="-2147483648 2147483647"
/Maxlevel=9
<< 0@>>