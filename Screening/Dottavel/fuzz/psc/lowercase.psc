/filetype="PSType10"
/Size1="2 2"
/Is16Bit="false"
<< 0@>>