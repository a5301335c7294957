/*
 * Holds two read-only tables for the demo Bible database: the books, and their verses keyed by
 * book, chapter and verse number. The tables are linked by number: each verse's Book field equals
 * the BookID of one entry in the book table. Each table is built on its first use and returned by
 * const reference, so every caller shares the same single copy for the whole run.
 */
#include "tools/DemoBible.h"

// The function-local static is built once, on the first call; C++11 makes that first construction
// thread-safe. It lives until the program exits, so the returned reference never dangles. There
// are four books. Their IDs 1, 19, 43 and 46 are the places Genesis, Psalms, John and 1
// Corinthians hold in the usual 66-book order, so the demo numbering can match a full Bible's.
const std::vector<DemoBook>& DemoBooks() {
    // Description points at string literals, which have static storage, so the table owns no text
    // and nothing needs freeing.
    static const std::vector<DemoBook> books = {
        {1, "Genesis"}, {19, "Psalms"}, {43, "John"}, {46, "1 Corinthians"}};
    return books;
}

// Built once on the first call, like DemoBooks, and shared by all callers. It holds 57 verses:
// Genesis 1:1-31, Psalm 23:1-6, Psalm 100:1-5, John 3:16-17 and 1 Corinthians 13:1-13. The rows
// are sorted by book, then chapter, then verse, and no book, chapter and verse triple appears
// twice. Within each chapter the verse numbers are consecutive, but a chapter need not start at
// verse 1; John 3 begins at 16.
const std::vector<DemoVerse>& DemoVerses() {
    // Each row lists Book, Chapter, Verse and then Content, in the order of DemoVerse's fields.
    // Every Book value here is one of the four BookIDs in DemoBooks. Content points at a string
    // literal and is stored as one line of plain ASCII, whatever its length in the source. Some
    // verses end in a comma or colon because their sentence runs on into the next verse, as at
    // Genesis 1:17 and 1 Corinthians 13:4. Callers that join verses must keep that punctuation as
    // it is.
    static const std::vector<DemoVerse> verses = {
        {1, 1, 1, "In the beginning God created the heaven and the earth."},
        {1, 1, 2,
         "And the earth was without form, and void; and darkness was upon the face of the deep. And the "
         "Spirit of God moved upon the face of the waters."},
        {1, 1, 3, "And God said, Let there be light: and there was light."},
        {1, 1, 4, "And God saw the light, that it was good: and God divided the light from the darkness."},
        {1, 1, 5,
         "And God called the light Day, and the darkness he called Night. And the evening and the morning "
         "were the first day."},
        {1, 1, 6,
         "And God said, Let there be a firmament in the midst of the waters, and let it divide the waters "
         "from the waters."},
        {1, 1, 7,
         "And God made the firmament, and divided the waters which were under the firmament from the waters "
         "which were above the firmament: and it was so."},
        {1, 1, 8,
         "And God called the firmament Heaven. And the evening and the morning were the second day."},
        {1, 1, 9,
         "And God said, Let the waters under the heaven be gathered together unto one place, and let the dry "
         "land appear: and it was so."},
        {1, 1, 10,
         "And God called the dry land Earth; and the gathering together of the waters called he Seas: and "
         "God saw that it was good."},
        {1, 1, 11,
         "And God said, Let the earth bring forth grass, the herb yielding seed, and the fruit tree yielding "
         "fruit after his kind, whose seed is in itself, upon the earth: and it was so."},
        {1, 1, 12,
         "And the earth brought forth grass, and herb yielding seed after his kind, and the tree yielding "
         "fruit, whose seed was in itself, after his kind: and God saw that it was good."},
        {1, 1, 13, "And the evening and the morning were the third day."},
        {1, 1, 14,
         "And God said, Let there be lights in the firmament of the heaven to divide the day from the night; "
         "and let them be for signs, and for seasons, and for days, and years:"},
        {1, 1, 15,
         "And let them be for lights in the firmament of the heaven to give light upon the earth: and it was "
         "so."},
        {1, 1, 16,
         "And God made two great lights; the greater light to rule the day, and the lesser light to rule the "
         "night: he made the stars also."},
        {1, 1, 17, "And God set them in the firmament of the heaven to give light upon the earth,"},
        {1, 1, 18,
         "And to rule over the day and over the night, and to divide the light from the darkness: and God "
         "saw that it was good."},
        {1, 1, 19, "And the evening and the morning were the fourth day."},
        {1, 1, 20,
         "And God said, Let the waters bring forth abundantly the moving creature that hath life, and fowl "
         "that may fly above the earth in the open firmament of heaven."},
        {1, 1, 21,
         "And God created great whales, and every living creature that moveth, which the waters brought "
         "forth abundantly, after their kind, and every winged fowl after his kind: and God saw that it was "
         "good."},
        {1, 1, 22,
         "And God blessed them, saying, Be fruitful, and multiply, and fill the waters in the seas, and let "
         "fowl multiply in the earth."},
        {1, 1, 23, "And the evening and the morning were the fifth day."},
        {1, 1, 24,
         "And God said, Let the earth bring forth the living creature after his kind, cattle, and creeping "
         "thing, and beast of the earth after his kind: and it was so."},
        {1, 1, 25,
         "And God made the beast of the earth after his kind, and cattle after their kind, and every thing "
         "that creepeth upon the earth after his kind: and God saw that it was good."},
        {1, 1, 26,
         "And God said, Let us make man in our image, after our likeness: and let them have dominion over "
         "the fish of the sea, and over the fowl of the air, and over the cattle, and over all the earth, "
         "and over every creeping thing that creepeth upon the earth."},
        {1, 1, 27,
         "So God created man in his own image, in the image of God created he him; male and female created "
         "he them."},
        {1, 1, 28,
         "And God blessed them, and God said unto them, Be fruitful, and multiply, and replenish the earth, "
         "and subdue it: and have dominion over the fish of the sea, and over the fowl of the air, and over "
         "every living thing that moveth upon the earth."},
        {1, 1, 29,
         "And God said, Behold, I have given you every herb bearing seed, which is upon the face of all the "
         "earth, and every tree, in the which is the fruit of a tree yielding seed; to you it shall be for "
         "meat."},
        {1, 1, 30,
         "And to every beast of the earth, and to every fowl of the air, and to every thing that creepeth "
         "upon the earth, wherein there is life, I have given every green herb for meat: and it was so."},
        {1, 1, 31,
         "And God saw every thing that he had made, and, behold, it was very good. And the evening and the "
         "morning were the sixth day."},

        {19, 23, 1, "The LORD is my shepherd; I shall not want."},
        {19, 23, 2, "He maketh me to lie down in green pastures: he leadeth me beside the still waters."},
        {19, 23, 3, "He restoreth my soul: he leadeth me in the paths of righteousness for his name's sake."},
        {19, 23, 4,
         "Yea, though I walk through the valley of the shadow of death, I will fear no evil: for thou art "
         "with me; thy rod and thy staff they comfort me."},
        {19, 23, 5,
         "Thou preparest a table before me in the presence of mine enemies: thou anointest my head with oil; "
         "my cup runneth over."},
        {19, 23, 6,
         "Surely goodness and mercy shall follow me all the days of my life: and I will dwell in the house "
         "of the LORD for ever."},
        {19, 100, 1, "Make a joyful noise unto the LORD, all ye lands."},
        {19, 100, 2, "Serve the LORD with gladness: come before his presence with singing."},
        {19, 100, 3,
         "Know ye that the LORD he is God: it is he that hath made us, and not we ourselves; we are his "
         "people, and the sheep of his pasture."},
        {19, 100, 4,
         "Enter into his gates with thanksgiving, and into his courts with praise: be thankful unto him, and "
         "bless his name."},
        {19, 100, 5,
         "For the LORD is good; his mercy is everlasting; and his truth endureth to all generations."},

        {43, 3, 16,
         "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
         "should not perish, but have everlasting life."},
        {43, 3, 17,
         "For God sent not his Son into the world to condemn the world; but that the world through him might "
         "be saved."},

        {46, 13, 1,
         "Though I speak with the tongues of men and of angels, and have not charity, I am become as "
         "sounding brass, or a tinkling cymbal."},
        {46, 13, 2,
         "And though I have the gift of prophecy, and understand all mysteries, and all knowledge; and "
         "though I have all faith, so that I could remove mountains, and have not charity, I am nothing."},
        {46, 13, 3,
         "And though I bestow all my goods to feed the poor, and though I give my body to be burned, and "
         "have not charity, it profiteth me nothing."},
        {46, 13, 4,
         "Charity suffereth long, and is kind; charity envieth not; charity vaunteth not itself, is not "
         "puffed up,"},
        {46, 13, 5,
         "Doth not behave itself unseemly, seeketh not her own, is not easily provoked, thinketh no evil;"},
        {46, 13, 6, "Rejoiceth not in iniquity, but rejoiceth in the truth;"},
        {46, 13, 7, "Beareth all things, believeth all things, hopeth all things, endureth all things."},
        {46, 13, 8,
         "Charity never faileth: but whether there be prophecies, they shall fail; whether there be tongues, "
         "they shall cease; whether there be knowledge, it shall vanish away."},
        {46, 13, 9, "For we know in part, and we prophesy in part."},
        {46, 13, 10,
         "But when that which is perfect is come, then that which is in part shall be done away."},
        {46, 13, 11,
         "When I was a child, I spake as a child, I understood as a child, I thought as a child: but when I "
         "became a man, I put away childish things."},
        {46, 13, 12,
         "For now we see through a glass, darkly; but then face to face: now I know in part; but then shall "
         "I know even as also I am known."},
        {46, 13, 13,
         "And now abideth faith, hope, charity, these three; but the greatest of these is charity."},
    };
    // Callers get a const reference to the shared table; anyone who needs to change entries must
    // copy them first.
    return verses;
}
