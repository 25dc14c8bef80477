#pragma once
// Row of "goodsShop": one goods of the shop (skin, item or bundle). Only rows
// with international 2 are used; the others are ignored everywhere.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct goodsShop {
  // identity and place in the shop
  CsvText id;
  int goodsID = 0;    ///< goods id used everywhere else (owned skins, ad counts, fragments, rewards, bundles)
  int tag = 0;        ///< not read
  int sort = 0;       ///< shop list order, ascending
  int goodsType = 0;  ///< 1 skin; 2 owned goods that is not worn; 3 timed offer whose shop row updates itself
                      ///< once a second; 4 bundle (recommended section while not owned); others the items section

  // texts and pictures
  CsvText goodsNameNote;   ///< annotation; not read
  CsvText goodsDesNote;    ///< annotation; not read
  CsvText goodsName;       ///< language id of the name, as decimal text
  CsvText goodsDes;        ///< language id of the description, as decimal text; "0" none
  CsvText littleIconName;  ///< sprite name of the small icon
  CsvText iconName;        ///< sprite name of the icon; an owned skin's SkinTemplate ("Shop_Gold", "Shop_item3":
                           ///< the gold-for-video and fragment-for-video offers)
  CsvText skinName;        ///< material the avatar wears with the skin, also its fragment icon (atlas "GoodsIcon");
                           ///< an owned skin's SkinMaterial

  // price and contents
  int international = 0;  ///< 2 the row is part of the shop; any other value: ignored
  int payType = 0;        ///< 1 gold, 2 paid offer (money button), 3 rewarded videos, 4 skin fragments then one
                          ///< video, 5 seven-day sign-in, 6..8 not obtainable (locked cell)
  CsvText payGold;        ///< price text by payType: gold amount, price shown, videos, fragments or sign-in days
  CsvText pbItem;         ///< a bundle's contents: goodsID values separated by "_" (split by its reader)
  int goodsPro = 0;       ///< "goodsPro" row of the effects owning it grants; 0 none

  ENGINE_FIELDS(goodsShop, id, goodsID, tag, sort, goodsType, goodsNameNote, goodsDesNote, goodsName, goodsDes,
                littleIconName, iconName, skinName, international, payType, payGold, pbItem, goodsPro)
};
