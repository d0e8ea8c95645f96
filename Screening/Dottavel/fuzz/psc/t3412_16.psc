/FileType="ThresholdArrayData"
/Is16Bit="true"
/Size1="4 4"
/Size2="3 3"
/Maxlevel="65535"
/NumCells="1 2"
/Shift="0 0"
<<ÿÿõÂë…áH×ÌÎÂ‘¸T®£Ú™`…#zæp©fl\/QòGµ=x3;(þÁ„
G>>